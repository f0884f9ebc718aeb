/*
 * Draws one substance's chart into a given rectangle. ChartValueRange settles the value axis
 * first, because the width of its labels decides how much of the rectangle is left for the plot.
 * The frame built from both then turns values and times into points for everything drawn after it.
 * Painting goes from back to front: grid and labels, the frame line, the limit lines, then the
 * trace.
 */
#include "analysis/report/ReportChart.h"

#include "analysis/AxisSteps.h"
#include "analysis/FigureText.h"
#include "analysis/report/LimitLabels.h"
#include "analysis/report/ReportPages.h"
#include "common/DecimalNumber.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analysis {

// With a lowest value of 3, a highest of 42 and a limit of 50, lo is 0 and hi is 50. If the step
// comes out as 10, the factor 1.0001 makes the last line ceil(5.0005) * 10 = 60, so a value right
// on a tick still gets a free step above it.
void ChartValueRange(const SubstanceAnalysis& substance, const SubstanceLimits& limits, double* low, double* high,
                     double* step)
{
    const Figures& f = substance.figures;
    double lo = std::min(0.0, f.min.value_or(0.0));
    double hi = f.max.value_or(0.0);
    for (const auto& [kind, value] : LimitList(limits))
        hi = std::max(hi, value);
    // With no figures and no limits, or all of them zero, both ends are 0. A span of 1 then keeps
    // the step from being derived from an empty range.
    if (!(hi > lo))
        hi = lo + 1;
    *step = NiceValueStep(hi - lo, 5);
    *low = std::floor(lo / *step) * *step;
    *high = std::ceil(hi * 1.0001 / *step) * *step;
    // Needed when hi is negative, as the factor then moves it down: for hi -2 and a step of 1,
    // ceil(-2.0002) is -2, equal to hi, and the added step gives -1.
    if (!(*high > hi))
        *high += *step;  // the highest value never sits on the frame
}

void PaintReportChart(QPainter& painter, const QRectF& rect, const ReportChartContent& content)
{
    const SubstanceAnalysis& substance = *content.substance;
    const double mm = content.unitsPerMm;
    const QChar point = SystemDecimalPoint();
    painter.save();

    const QFont font = ReportPages::Font(7);
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);

    PlotFrame frame;
    double step = 1;
    ChartValueRange(substance, content.limits, &frame.low, &frame.high, &step);
    frame.from = content.from;
    // The time axis gets a length of at least 1 even when the period starts and ends at the same
    // moment.
    frame.to = std::max(content.to, content.from + 1);

    // Room for the value labels on the left and two lines of time labels below.
    double labelWidth = 0;
    // The half step absorbs the rounding that builds up in v, so the tick at frame.high is not
    // lost. The grid loop below uses the same bounds, so the labels measured are the labels drawn.
    for (double v = frame.low; v <= frame.high + step / 2; v += step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(FigureText(v, point, 6)));
    // The unit stands above the value labels, on a line of its own.
    const double unitRoom = content.unit.isEmpty() ? 0 : metrics.height();
    // Labels take at most a quarter of the chart's width; a longer unit is elided when it is
    // drawn.
    labelWidth = std::min(std::max(labelWidth, metrics.horizontalAdvance(content.unit)), rect.width() / 4);
    frame.area = QRectF(rect.left() + labelWidth + 2 * mm, rect.top() + 1 * mm + unitRoom,
                        rect.width() - labelWidth - 4 * mm, rect.height() - 2 * metrics.height() - 3 * mm - unitRoom);
    if (!content.unit.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), rect.top(), labelWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(content.unit, Qt::ElideRight, labelWidth));
    }

    // Grid and value labels.
    QPen grid(QColor(215, 215, 215));
    grid.setWidthF(0.15 * mm);
    for (double v = frame.low; v <= frame.high + step / 2; v += step) {
        const double y = frame.Y(v);
        painter.setPen(grid);
        painter.drawLine(QPointF(frame.area.left(), y), QPointF(frame.area.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), y - metrics.height() / 2, labelWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, FigureText(v, point, 6));
    }
    // Time ticks: as many as fit their labels.
    const double labelRoom = metrics.horizontalAdvance(QStringLiteral("00.00.0000")) * 1.5;
    // Each label gets one and a half times the width of a full date, and a narrow chart still asks
    // for two parts.
    const int parts = std::max(2, int(frame.area.width() / labelRoom));
    const Seconds tickStep = NiceTimeStep(frame.to - frame.from, parts);
    // No real day has the key -1, so the first tick counts as the start of a new day.
    int lastDay = -1;
    for (const Seconds t : TimeTicks(frame.from, frame.to, tickStep)) {
        const double x = frame.X(double(t));
        painter.setPen(grid);
        painter.drawLine(QPointF(x, frame.area.top()), QPointF(x, frame.area.bottom()));
        const DateTimeFields c = FieldsOf(t);
        // The key differs for each date: 31 December adds 12 * 32 + 31 = 415 to its year's base,
        // and the next 1 January adds 400 + 33 = 433, so the years do not overlap.
        const int day = c.year * 400 + c.month * 32 + c.day;
        const QString label = TimeTickLabel(t, tickStep, day != lastDay);
        lastDay = day;
        painter.setPen(Qt::black);
        // A label at either end of the axis stays inside the chart's rectangle.
        const double left = std::clamp(x - labelRoom / 2, rect.left(), rect.right() - labelRoom);
        painter.drawText(QRectF(left, frame.area.bottom() + 1 * mm, labelRoom, 2 * metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
    QPen frameline(QColor(100, 100, 100));
    frameline.setWidthF(0.2 * mm);
    painter.setPen(frameline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.area);

    TraceStyle style;
    style.color = content.color;
    style.lineStyle = content.lineStyle;
    style.lineWidth = 0.35 * mm;
    style.markerSize = 1.6 * mm;
    style.columnWidth = 0.2 * mm;
    // The check guards front() and back(). Limit lines span the substance's own samples plus
    // kMaxHold, not the whole period shown, and the trace is painted over them.
    if (!substance.rows.samples.empty()) {
        const auto& samples = substance.rows.samples;
        for (const auto& [kind, value] : LimitList(content.limits))
            PaintLimitLine(painter, frame, value, kind, samples.front().time, samples.back().time + kMaxHold,
                           LimitLabel(kind, value, content.unit, point), style);
    }
    PaintTrace(painter, frame, substance.rows.samples, style);
    if (substance.figures.readings == 0) {
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(frame.area, Qt::AlignCenter, QCoreApplication::translate("AnalysisReport", "Нет показаний"));
    }
    painter.restore();
}

}  // namespace analysis
