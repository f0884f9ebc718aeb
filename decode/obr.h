#pragma once
// The decoding thread: turns the raw-line buffer of a finished download into rows of
// the results table, then starts a chart pass. Reaches its viewer only through the
// sync channel, and ends quietly when the gate closes or at a line that is not a record.
#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "decode/ObrViewer.h"

#include <QThread>

#include <memory>

class obr : public QThread {
    Q_OBJECT
public:
    obr(ObrViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate, QObject* parent = nullptr);

    // Rows (and their progress steps) handed to the viewer per call. One call per row
    // would cost a round trip through the viewer's event loop for every record.
    static constexpr int kBatchLines = 256;

protected:
    void run() override;

private:
    ObrViewer& viewer_;
    std::shared_ptr<SyncChannel> sync_;
    RunGate gate_;
};
