#pragma once
// The chart thread: plots the results table's concentrations against their row
// numbers. It does not watch the run flag (a Stop does not end it); it ends at once
// when its viewer goes away.
#include "chart/ChartViewer.h"
#include "common/SyncChannel.h"

#include <QThread>

#include <memory>

class chart : public QThread {
    Q_OBJECT
public:
    chart(ChartViewer& viewer, std::shared_ptr<SyncChannel> sync, QObject* parent = nullptr);

    // Points handed over per AddPoints call by a viewer that copies its rows: few calls
    // for a downloaded table, while a table of a million rows does not hold the
    // viewer's thread in one long call. A viewer that shares its rows takes its points
    // in one call, as lists it keeps without copying them.
    static constexpr std::size_t kPointsPerCall = 65536;

protected:
    void run() override;

private:
    ChartViewer& viewer_;
    std::shared_ptr<SyncChannel> sync_;
};
