#pragma once
// What the download thread needs of its viewer (the main window, or the command line's
// console). Every call runs on the viewer's thread, through the download's SyncChannel,
// while the download waits.
#include <QByteArray>
#include <QString>
#include <QStringList>

class PotokViewer {
public:
    virtual ~PotokViewer() = default;
    // Appends archive lines to the raw-line buffer (Memo1), in order.
    virtual void AddArchiveLines(const QStringList& lines) = 0;
    // Appends one line to the message log (Console).
    virtual void AddConsoleLine(const QString& text) = 0;
    // Appends "Не очищается!" to the hidden Memo2.
    virtual void NotePurgeFailure() = 0;
    // After each page: ProgressBar1 position + 1, then Label1 := text.
    virtual void ShowReceived(const QString& text) = 0;
    // ProgressBar1 position 0, maximum := lines in Memo1, Label1 "Обработка".
    virtual void ShowProcessing() = 0;
    // Button1's caption back to "Чтение".
    virtual void ResetReadButton() = 0;
    // The hand-off after a complete download: start the decoding pass.
    virtual void StartDecoding() = 0;
    // Each block's 128 data bytes as received (page 0-255, half 0-1); the command line
    // keeps them for --raw. Default: not kept.
    virtual void BlockReceived(int page, int half, const QByteArray& data)
    {
        (void)page;
        (void)half;
        (void)data;
    }
};
