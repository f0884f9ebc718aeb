#pragma once
// A download viewer that writes down what it is shown, in order.
#include "link/PotokViewer.h"

#include <QStringList>

#include <functional>

class RecordingViewer : public PotokViewer {
public:
    QStringList lines;     // Memo1
    QStringList console;   // Console
    QStringList received;  // Label1 texts of ShowReceived, in order
    QStringList events;    // every call but the lines, in order
    int purgeNotes = 0;    // Memo2's lines
    QByteArray image = QByteArray(65536, char(0xFF));
    int blocks = 0;
    std::function<void(const QString&)> onReceived;
    std::function<void()> onProcessing;

    void AddArchiveLines(const QStringList& l) override { lines += l; }
    void AddConsoleLine(const QString& text) override
    {
        console << text;
        events << QStringLiteral("console");
    }
    void NotePurgeFailure() override
    {
        ++purgeNotes;
        events << QStringLiteral("purge");
    }
    void ShowReceived(const QString& text) override
    {
        received << text;
        events << QStringLiteral("received");
        if (onReceived)
            onReceived(text);
    }
    void ShowProcessing() override
    {
        events << QStringLiteral("processing");
        if (onProcessing)
            onProcessing();
    }
    void ResetReadButton() override { events << QStringLiteral("reset"); }
    void StartDecoding() override { events << QStringLiteral("decode"); }
    void BlockReceived(int page, int half, const QByteArray& data) override
    {
        image.replace(page * 256 + half * 128, data.size(), data);
        ++blocks;
    }
};

// The archive lines a complete download of image gives: every record but the last,
// then "System info".
inline QStringList ExpectedLines(const QByteArray& image, int records = 8191)
{
    QStringList lines;
    for (int r = 0; r < records; ++r)
        lines << QString::fromLatin1(image.mid(r * 8, 8).toHex().toUpper());
    if (records == 8191)
        lines << QStringLiteral("System info");
    return lines;
}

// A test archive whose every byte depends on its address, so a misplaced block shows.
inline QByteArray PatternArchive()
{
    QByteArray image(65536, Qt::Uninitialized);
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + (i >> 8) * 7) & 0xFF);
    return image;
}
