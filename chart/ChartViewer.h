#pragma once
// What a chart pass needs of its viewer. Every call runs on the viewer's thread,
// through the pass's SyncChannel, while the pass waits.
#include "chart/PointLabels.h"
#include "common/TableRow.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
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

// Points of Series1 as the chart keeps them: (X, Y) and, at the same index, the label.
struct ChartPointLists {
    QList<QPointF> xy;
    PointLabels labels;
};

class ChartViewer {
public:
    virtual ~ChartViewer() = default;
    // Columns 0 and 1 of rows 1 .. RowCount-1, in row order.
    virtual std::vector<ChartRow> TakeRows() = 0;
    // The same rows without copying them, where the viewer can share its table (rows
    // 0 .. RowCount-1; the pass reads 1 on): a table of a million rows is not copied on
    // the viewer's thread. The viewer must never change rows while another holds them;
    // the pass lets go of them on the viewer's thread. Null: the pass takes the rows
    // with TakeRows.
    virtual std::shared_ptr<const TableRows> ShareRows() { return nullptr; }
    // Appends points to Series1 in the given order.
    virtual void AddPoints(const std::vector<ChartPoint>& points) = 0;
    // The same from lists the viewer may take over (they may be left empty): a million
    // points arrive without being copied once more. By default, AddPoints.
    virtual void AddPointLists(ChartPointLists& lists)
    {
        std::vector<ChartPoint> points;
        points.reserve(std::size_t(lists.xy.size()));
        for (qsizetype i = 0; i < lists.xy.size(); ++i)
            points.push_back({lists.xy[i].x(), lists.xy[i].y(), lists.labels.value(i)});
        AddPoints(points);
    }
    // Button1's caption back to "Чтение".
    virtual void ResetReadButton() = 0;
};
