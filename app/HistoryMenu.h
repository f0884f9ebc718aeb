#pragma once
// The window's "История" menu and its part in every download: a complete download is
// added to the archive history and the log says how many of its records were new; the
// current table can be added by hand; an instrument's history for a range of time and
// a substance opens into the table and the chart like a download. The database work
// runs on a thread of its own; its outcome comes back as log lines and table rows.
#include "history/HistoryQuery.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class HistoryDialog;
class InstrumentsDialog;
class HistoryWorker;
class QAction;
class QMenu;
class SyncChannel;
class TMainForm;

class HistoryMenu : public QObject {
    Q_OBJECT
public:
    explicit HistoryMenu(TMainForm& window);
    // Lets the queued work end (an addition already asked for is still made), dropping
    // what it would show.
    ~HistoryMenu() override;

    QMenu* Menu;           // "История"
    QAction* AddTable;     // "Добавить таблицу в историю"
    QAction* OpenHistory;  // "Открыть историю прибора..."
    QAction* Instruments;  // "Приборы..."
    // How the dialogs are shown: modally by default; tests answer them themselves.
    std::function<bool(HistoryDialog&)> runDialog;
    std::function<void(InstrumentsDialog&)> runInstruments;

    // Called by the window when a download has been decoded to its end: lines are the
    // download's archive lines (8,191 and "System info"), port and baud what it used.
    void DownloadComplete(const QStringList& lines, const QString& port, int baud);
    void AddTableClick();
    void OpenHistoryClick();
    // The instrument registry; the instrument chosen there is the one downloads go to
    // ([History] Instrument).
    void InstrumentsClick();

    // Whether history work is queued or running (its outcome not yet shown).
    bool Busy() const;

private:
    void Show(const QString& line);
    void AskAndOpen(const QString& instrument, const std::vector<InstrumentSummary>& instruments);

    TMainForm& window_;
    std::shared_ptr<SyncChannel> sync_;
    std::unique_ptr<HistoryWorker> worker_;
};
