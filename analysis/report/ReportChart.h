#pragma once
// One substance's chart on a page of the report: the held values on a date-time axis
// (the line broken where there is no data), threshold readings in the table's
// colours, failures, each limit as a labelled dashed line over the substance's own
// data, round ticks on both axes, the unit above the value axis.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/report/TracePainter.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace analysis {

struct ReportChartContent {
    const SubstanceAnalysis* substance = nullptr;
    QColor color;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    SubstanceLimits limits;
    QString unit;
    Seconds from = 0, to = 1;  // the period shown
    double unitsPerMm = 1;     // the device's units of one millimetre
};

// The value range of a chart: from 0 (or the lowest value when it is negative) to the
// highest value or the highest limit, rounded out to whole ticks; *step gets the tick
// step.
void ChartValueRange(const SubstanceAnalysis& substance, const SubstanceLimits& limits, double* low, double* high,
                     double* step);

void PaintReportChart(QPainter& painter, const QRectF& rect, const ReportChartContent& content);

}  // namespace analysis
