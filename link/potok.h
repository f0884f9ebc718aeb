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
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class potok : public QThread {
    Q_OBJECT
public:
    // opener: how this download gets its port; null opens the port that settings.ini
    // names, as the window does (QtPortOpener).
    potok(PotokViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate,
          std::shared_ptr<PortOpener> opener = nullptr, QObject* parent = nullptr);
    // Stops the download and waits for it to end: delete it from the viewer's thread only
    // once it has finished or after its SyncChannel is closed.
    ~potok() override;

    // The received text of ShowReceived for an amount of bytes.
    static QString ReceivedText(int32_t bytes);

protected:
    void run() override;

private:
    enum class Flow { Go, End };

    void Download();
    // After a stop with a reply still on its way: lets it in before the port closes.
    void DrainReply();

    bool Running() const;
    // The synchronised calls; each returns false when the viewer has gone.
    bool AddArchiveLines(const QStringList& lines, int page, int half, const QByteArray& data);
    bool AddConsoleLine();
    bool NotePurgeFailure();
    bool ShowReceived();
    bool ShowProcessing();
    bool ResetReadButton();
    bool StartDecoding();
    bool Sync(const std::function<void()>& fn);

    Flow SetUp();
    Flow ReadArchive();
    void ClosePort();

    PotokViewer& viewer_;
    std::shared_ptr<SyncChannel> sync_;
    RunGate gate_;
    std::shared_ptr<PortOpener> opener_;

    std::unique_ptr<SerialPort> PortHandle;  // the open port, from OpenPort to ClosePort
    QString LineText;                        // the archive line being built
    QString ConsoleText;                     // the message AddConsoleLine appends
    int32_t ReceivedBytes = 0;               // bytes received in complete pages

    bool awaitingReply_ = false;  // a request is out whose whole reply has not been read
    std::mutex endMutex_;  // taken last by run(), and after wait() by the destructor
};
