#pragma once
// What a chart pass needs of its viewer. Every call runs on the viewer's thread,
// through the pass's SyncChannel, while the pass waits.
#include <QString>
#include <vector>

// Column 0 (date-time) and column 1 (concentration) texts of one data row.
struct ChartRow {
    QString dateTime;
    QString concentration;
};

// One point of Series1: X the table row number, Y the concentration, label the date-time.
struct ChartPoint {
    double x = 0;
    double y = 0;
    QString label;
};

class ChartViewer {
public:
    virtual ~ChartViewer() = default;
    // Columns 0 and 1 of rows 1 .. RowCount-1, in row order.
    virtual std::vector<ChartRow> TakeRows() = 0;
    // Appends points to Series1 in the given order.
    virtual void AddPoints(const std::vector<ChartPoint>& points) = 0;
    // Button1's caption back to "Чтение".
    virtual void ResetReadButton() = 0;
};
