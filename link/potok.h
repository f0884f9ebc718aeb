#pragma once
// potok: the download thread. Opens and sets up the port, asks the instrument for its
// whole archive block by block, hands the data to its viewer as archive lines and
// progress, and at the end hands over to the decoding pass. Every change the viewer
// shows goes through the download's SyncChannel while the thread waits.
#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "link/PotokViewer.h"
#include "link/SerialPort.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class BlockExchange;
class WireTrace;
struct BlockResult;

// How a download ended. The command line's exit code comes from it.
enum class DownloadResult {
    Unfinished,    // not started, or still running
    Complete,      // every block in, port closed, decoding handed over
    SetUpFailure,  // the port did not open or refused its settings
    WrongLength,   // a reply stayed damaged (wrong length, failed check, silence)
    Stopped,       // the operator stopped it (quietly)
    ViewerGone,    // the viewer went away during it
};

class potok : public QThread {
    Q_OBJECT
public:
    // opener: how this download gets its port; the caller has chosen the port and its
    // rate. retries: how often a damaged block is asked again (0: never).
    potok(PotokViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate, std::shared_ptr<PortOpener> opener,
          int retries = 0, QObject* parent = nullptr);
    // Stops the download and waits for it to end: delete it from the viewer's thread only
    // once it has finished or after its SyncChannel is closed.
    ~potok() override;

    // How the download ended; Unfinished until the thread has ended.
    DownloadResult Result() const { return result_.load(); }

    // Writes a wire trace of this download to path (replaced), when set before start().
    void TraceTo(const QString& path) { tracePath_ = path; }

    // The received text of ShowReceived for an amount of bytes.
    static QString ReceivedText(int32_t bytes);

protected:
    void run() override;

private:
    DownloadResult Download();
    DownloadResult SetUp();
    DownloadResult ReadArchive();
    // The wrong-length ending's lines and the Read button.
    DownloadResult ReportDamage(const BlockResult& result, int block);
    // The set-up failure's lines and the Read button: nothing runs any more.
    DownloadResult ReportSetUpFailure(const OpenResult& opened, bool configureRefused);
    // Opens the wire trace and writes the port's settings at its top; portOpen: whether
    // the port opened.
    void StartTrace(bool portOpen);
    // The one place the port is let go; a reply still on its way is read first.
    void ClosePort();

    bool Running() const;
    bool ViewerGone() const;
    // The synchronised calls; each returns false when the viewer has gone.
    // AddArchiveLines also runs ShowReceived when the block ends a page.
    bool AddArchiveLines(const QStringList& lines, int page, int half, const QByteArray& data);
    bool AddConsoleLine();
    bool Log(const QString& text);
    bool NotePurgeFailure();
    bool ShowProcessing();
    bool ResetReadButton();
    bool StartDecoding();
    bool Sync(const std::function<void()>& fn);

    PotokViewer& viewer_;
    std::shared_ptr<SyncChannel> sync_;
    RunGate gate_;
    std::shared_ptr<PortOpener> opener_;
    int retries_;

    std::unique_ptr<SerialPort> PortHandle;  // the open port, from OpenPort to ClosePort
    std::unique_ptr<BlockExchange> exchange_;
    QString portLabel_;  // the port as messages name it
    int baud_ = 0;
    QString tracePath_;                 // empty: no wire trace
    std::shared_ptr<WireTrace> trace_;  // from the opening to the thread's end
    QString ConsoleText;                // the message AddConsoleLine appends
    int32_t ReceivedBytes = 0;          // bytes received in complete pages

    std::atomic<DownloadResult> result_{DownloadResult::Unfinished};
    std::mutex endMutex_;  // taken last by run(), and after wait() by the destructor
};
