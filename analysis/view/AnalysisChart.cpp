/*
 * Shows a table's analysis on a Qt chart: Qt draws the axes and the legend, while a TraceLayer
 * draws the data and asks back here for the frame and for which substances are shown. The chart's
 * series hold no points; their visible flag is the record of what is shown. Every change of range
 * goes through Apply, which keeps the range asked for in wanted_, widens it to whole ticks in
 * view_ and sets the axes from that. Zooming stacks the earlier wanted ranges in back_, and while
 * that stack is empty the view is fitted anew when limits or visibility change.
 */
#include "analysis/view/AnalysisChart.h"

#include "analysis/AxisSteps.h"
#include "analysis/Exposure.h"
#include "analysis/FigureText.h"
#include "analysis/report/AnalysisReport.h"
#include "analysis/report/LimitLabels.h"
#include "analysis/report/ReportChart.h"
#include "analysis/report/SubstanceColors.h"
#include "analysis/view/TraceLayer.h"
#include "common/DecimalNumber.h"
#include "common/view/GuardedApplication.h"

#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Room a time label needs on the axis.
constexpr double kTimeLabelPixels = 100;
constexpr int kValueTickParts = 6;

// QDateTimeAxis reads its values as milliseconds of the machine's own time zone; the
// table's times have none, so each is read as a local time. Only the axis ends go
// through this: the layer draws on the table's own clock, so a daylight-saving change
// inside the view can only shift the labels, never the data.
qreal AxisValue(Seconds t)
{
    const DateTimeFields c = FieldsOf(t);
    return qreal(QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second)).toMSecsSinceEpoch());
}

QString TimeFormat(Seconds step)
{
    // Steps of whole days put the ticks at midnight, where a time would say nothing. Seconds are
    // shown only for steps under a minute.
    if (step % kDay == 0)
        return QStringLiteral("dd.MM.yyyy");
    return step < kMinute ? QStringLiteral("HH:mm:ss<br>dd.MM.yyyy") : QStringLiteral("HH:mm<br>dd.MM.yyyy");
}

// Decimals needed to tell ticks apart: a step of 0.05 has a logarithm of about -1.3, rounded down
// to -2, so 2 decimals; a step of 20 gives -1, clamped to 0. The small addition keeps an exact
// power of ten from slipping to the next digit through rounding.
int Decimals(double step) { return std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 6); }

Seconds FloorTo(Seconds t, Seconds step)
{
    // Integer division goes towards zero, which is upwards for negative times: -5 with a step of
    // 10 first gives 0 and is then corrected to -10.
    Seconds q = t / step * step;
    return q > t ? q - step : q;
}

}  // namespace

AnalysisChart::AnalysisChart(QWidget* parent) : ZoomableChartView(parent)
{
    chart_ = new QChart;
    chart_->setTheme(QChart::ChartThemeLight);
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->setMargins(QMargins(4, 4, 8, 4));
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(QLocale::system());
    chart_->legend()->setVisible(true);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    axisX_ = new QDateTimeAxis;
    axisY_ = new QValueAxis;
    // Ticks are counted from zero in steps of the interval, so they fall on multiples of the step
    // whatever the range starts at.
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);

    // QChartView starts with a chart of its own and lets go of it when given another.
    QChart* const initial = chart();
    setChart(chart_);
    delete initial;

    layer_ = new TraceLayer(chart_);
    // The layer gets callbacks rather than copies, so it finds the current view and visibility
    // whenever it asks. The pointers stay null until SetAnalysis.
    layer_->SetSource(
        {nullptr, nullptr, nullptr, [this](int i) { return SubstanceShown(i); }, [this] { return Frame(); }});
    connect(chart_, &QChart::plotAreaChanged, this, [this] {
        layer_->Refresh();
        // The number of time ticks follows the width.
        const int parts = std::max(2, int(chart_->plotArea().width() / kTimeLabelPixels));
        // Starts again from the range asked for; widening view_ instead would let the view grow
        // with each resize.
        if (parts != axisX_->tickCount() - 1 && analysis_)
            Apply(wanted_);
    });

    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Gives the axes a valid range before there is any analysis.
    Apply(view_);
}

AnalysisChart::~AnalysisChart() = default;

void AnalysisChart::SetAnalysis(const TableAnalysis* analysis, const Limits* limits, const Units* units)
{
    // removeSeries hands the series back to the caller, so each must be deleted here.
    for (QLineSeries* s : series_) {
        chart_->removeSeries(s);
        delete s;
    }
    series_.clear();
    // The stacked zooms belong to the previous table and would make the new one count as zoomed.
    back_.clear();
    analysis_ = analysis;
    limits_ = limits;
    units_ = units;
    layer_->SetSource(
        {analysis_, limits_, units_, [this](int i) { return SubstanceShown(i); }, [this] { return Frame(); }});
    if (analysis_) {
        for (std::size_t i = 0; i < analysis_->substances.size(); ++i) {
            // The series must be in the chart before its axes can be attached and before the
            // legend has a marker for it.
            auto* series = new QLineSeries;
            series->setName(analysis_->substances[i].rows.name);
            chart_->addSeries(series);
            series->attachAxis(axisX_);
            series->attachAxis(axisY_);
            QPen pen(SubstanceColor(int(i)));
            pen.setStyle(SubstanceLineStyle(int(i)));
            pen.setWidthF(2);
            series->setPen(pen);
            // The position in series_ is the substance's index in the analysis; visibility,
            // colours and legend clicks all rely on the two matching.
            series_.push_back(series);
            for (QLegendMarker* marker : chart_->legend()->markers(series))
                connect(marker, &QLegendMarker::clicked, this,
                        Guarded([this, i] { SetSubstanceShown(int(i), !SubstanceShown(int(i))); }));
        }
    }
    Apply(FullRange());
}

void AnalysisChart::LimitsChanged()
{
    // The full view has to make room for the limits, so it is measured again. A zoomed view keeps
    // the range the user chose and is only redrawn.
    if (!IsZoomed())
        Apply(FullRange());
    layer_->Refresh();
}

bool AnalysisChart::SubstanceShown(int i) const
{
    // An index without a series counts as hidden, so this may be asked while the series are still
    // being built.
    return i >= 0 && std::size_t(i) < series_.size() && series_[std::size_t(i)]->isVisible();
}

void AnalysisChart::SetSubstanceShown(int i, bool shown)
{
    if (i < 0 || std::size_t(i) >= series_.size())
        return;
    QLineSeries* series = series_[std::size_t(i)];
    series->setVisible(shown);
    // A hidden series hides its legend entry too; it stays, greyed, to be clicked again.
    for (QLegendMarker* marker : chart_->legend()->markers(series)) {
        marker->setVisible(true);
        marker->setLabelBrush(shown ? QBrush(Qt::black) : QBrush(QColor(160, 160, 160)));
        QPen pen = marker->pen();
        // The colour is taken from the palette again, not from the marker's pen, so the faded
        // alpha does not stay when the substance is shown once more.
        QColor color = SubstanceColor(i);
        color.setAlphaF(shown ? 1.0 : 0.25);
        pen.setColor(color);
        marker->setPen(pen);
    }
    // The full view is fitted to the shown substances only, so hiding the one with the highest
    // values can lower the top of the axis.
    if (!IsZoomed())
        Apply(FullRange());
    else
        layer_->Refresh();
    // Apply emits this signal too; the zoomed branch relies on this one.
    Q_EMIT ShownChanged();
}

PlotFrame AnalysisChart::Frame() const
{
    PlotFrame frame;
    frame.area = chart_->plotArea();
    // The widened range is used, since that is what the axes show; with wanted_ the lines would
    // not match the ticks.
    frame.from = view_.from;
    frame.to = view_.to;
    frame.low = view_.low;
    frame.high = view_.high;
    return frame;
}

void AnalysisChart::ValueRange(Seconds from, Seconds to, double* low, double* high) const
{
    // Both start at zero, so zero is always within the range, and the low end goes below it only
    // for negative readings.
    double lo = 0, hi = 0;
    if (analysis_) {
        for (std::size_t i = 0; i < analysis_->substances.size(); ++i) {
            if (!SubstanceShown(int(i)))
                continue;
            const auto& samples = analysis_->substances[i].rows.samples;
            // Starts kMaxHold early, because a reading from before the range may still be held
            // inside it.
            const auto first = std::lower_bound(samples.begin(), samples.end(), from - kMaxHold,
                                                [](const Sample& s, Seconds t) { return s.time < t; });
            for (auto it = first; it != samples.end() && it->time <= to; ++it) {
                if (it->failure)
                    continue;
                lo = std::min(lo, it->value);
                hi = std::max(hi, it->value);
            }
            // Limits count even when no reading comes near them, so their lines are in view.
            if (limits_)
                for (const auto& [kind, value] : LimitList(LimitsOf(*limits_, analysis_->substances[i].rows.name)))
                    hi = std::max(hi, value);
        }
    }
    // Without readings or limits, or with zeros only, the range starts from 0 to 1.
    if (!(hi > lo))
        hi = lo + 1;
    // The ends are rounded outwards to whole steps. The factor leaves headroom above a maximum
    // that lies on a tick: with a step of 2, a maximum of 9.7 gives 10, but 10 gives 12.
    const double step = NiceValueStep(hi - lo, kValueTickParts);
    *low = std::floor(lo / step) * step;
    *high = std::ceil(hi * 1.0001 / step) * step;
    // The factor does nothing for a maximum of zero, so when all other values are negative the
    // headroom is added here.
    if (!(*high > hi))
        *high += step;
}

AnalysisChart::Range AnalysisChart::FullRange() const
{
    Range range;
    // With no analysis an hour is shown, so the axis still has sensible ticks.
    if (analysis_)
        ChartPeriod(*analysis_, &range.from, &range.to);
    else
        range.to = range.from + kHour;
    ValueRange(range.from, range.to, &range.low, &range.high);
    return range;
}

void AnalysisChart::Apply(const Range& wanted)
{
    // Kept before any widening, so that a resize or Back can start from the exact range.
    wanted_ = wanted;
    Range range = wanted;
    // An empty or reversed range becomes one second long; the step and the frame's divisions need
    // a positive length.
    if (range.to <= range.from)
        range.to = range.from + 1;
    if (!(range.high > range.low))
        range.high = range.low + 1;
    // Widened to whole time steps, so the ticks QDateTimeAxis spreads evenly fall on
    // round times.
    const int parts = std::max(2, int(chart_->plotArea().width() / kTimeLabelPixels));
    const Seconds step = NiceTimeStep(range.to - range.from, parts);
    // The start goes down and the end up, while an end already on a step stays. With a step of
    // 600, 1230 to 4100 becomes 1200 to 4200.
    range.from = FloorTo(range.from, step);
    range.to = FloorTo(range.to + step - 1, step);
    if (range.to <= range.from)
        range.to = range.from + step;
    view_ = range;

    axisX_->setFormat(TimeFormat(step));
    // One tick more than there are steps: 1200 to 4200 by 600 is 5 steps and 6 ticks.
    axisX_->setTickCount(int((range.to - range.from) / step) + 1);
    axisX_->setRange(QDateTime::fromMSecsSinceEpoch(qint64(AxisValue(range.from))),
                     QDateTime::fromMSecsSinceEpoch(qint64(AxisValue(range.to))));

    // A coarser step goes in before a wider range and a finer one after a narrower:
    // a wide range under a fine step would make thousands of ticks for a moment.
    const double valueStep = NiceValueStep(range.high - range.low, kValueTickParts);
    if (valueStep >= axisY_->tickInterval()) {
        axisY_->setTickInterval(valueStep);
        axisY_->setRange(range.low, range.high);
    } else {
        axisY_->setRange(range.low, range.high);
        axisY_->setTickInterval(valueStep);
    }
    // Only the %1 is replaced, so 2 decimals give the printf-style format "%.2f".
    axisY_->setLabelFormat(QStringLiteral("%.%1f").arg(Decimals(valueStep)));
    layer_->Refresh();
    Q_EMIT ShownChanged();
}

void AnalysisChart::ZoomToTime(Seconds from, Seconds to)
{
    Range range;
    range.from = from;
    // An end at or before the start gives a view of one second.
    range.to = std::max(to, from + 1);
    ValueRange(range.from, range.to, &range.low, &range.high);
    ZoomTo(range);
}

void AnalysisChart::ZoomTo(const Range& range)
{
    // wanted_ is saved before Apply overwrites it, and unwidened, so Back can fit it to the width
    // the plot has by then.
    back_.push_back(wanted_);
    Apply(range);
}

void AnalysisChart::Back()
{
    if (back_.empty())
        return;
    // Copied out and popped before Apply, whose signal may lead a listener to ask IsZoomed.
    const Range previous = back_.back();
    back_.pop_back();
    Apply(previous);
}

void AnalysisChart::ShowAll()
{
    // Emptied first, so that listeners to the signal from Apply already find the chart unzoomed.
    back_.clear();
    Apply(FullRange());
}

QPointF AnalysisChart::ToChart(const QPointF& viewportPos) const
{
    // The position is rounded to a whole pixel, then taken through the scene into the chart's
    // coordinates, the ones Frame uses.
    return chart_->mapFromScene(mapToScene(viewportPos.toPoint()));
}

QRectF AnalysisChart::PlotInViewport() const
{
    // Mapping a rectangle out of the scene gives a polygon, hence the bounding rectangle.
    return mapFromScene(chart_->mapRectToScene(chart_->plotArea())).boundingRect();
}

QString AnalysisChart::ReadoutAt(const QPointF& viewportPos) const
{
    const PlotFrame frame = Frame();
    const QPointF p = ToChart(viewportPos);
    // The empty text also clears the read-out when the mouse is over the axes or the legend.
    if (!frame.area.contains(p) || !frame.IsValid())
        return {};
    const QChar point = SystemDecimalPoint();
    const double t = frame.TimeAt(p.x());
    QString text =
        QStringLiteral("%1   %2").arg(FormatTableTime(Seconds(std::floor(t))), FigureText(frame.ValueAt(p.y()), point));
    if (analysis_) {
        QStringList held;
        for (std::size_t i = 0; i < analysis_->substances.size(); ++i) {
            if (!SubstanceShown(int(i)))
                continue;
            // Looked up at the exact time under the mouse, while the text above shows it rounded
            // down to the second. A substance with nothing held there is still listed, as having
            // no data.
            const auto value = HeldValueAt(analysis_->substances[i].rows.samples, t);
            const QString& name = analysis_->substances[i].rows.name;
            held.append(QStringLiteral("%1: %2").arg(
                name,
                value ? WithUnit(FigureText(*value, point), units_ ? UnitOf(*units_, name) : QString())
                      : QCoreApplication::translate("AnalysisWindow", "нет данных")));
        }
        if (!held.isEmpty())
            text += QStringLiteral("   │   ") + held.join(QStringLiteral("   "));
    }
    return text;
}

void AnalysisChart::ZoomInto(const QRect& dragged)
{
    const PlotFrame frame = Frame();
    // A drag that runs past the plot is cut to it, and what remains must be at least one unit wide
    // and high, so a slip of the mouse does not zoom.
    const QRectF inPlot = QRectF(ToChart(dragged.topLeft()), ToChart(dragged.bottomRight())).intersected(frame.area);
    if (inPlot.width() < 1 || inPlot.height() < 1)
        return;
    Range range;
    // Rounded outwards to whole seconds, so nothing selected is lost: 10.4 to 12.2 becomes 10 to
    // 13.
    range.from = Seconds(std::floor(frame.TimeAt(inPlot.left())));
    range.to = Seconds(std::ceil(frame.TimeAt(inPlot.right())));
    // Y grows downwards, so the rectangle's bottom is the low value. Unlike ZoomToTime, the values
    // come from the drag and not from the data.
    range.low = frame.ValueAt(inPlot.bottom());
    range.high = frame.ValueAt(inPlot.top());
    ZoomTo(range);
}

bool AnalysisChart::TakesGesturesAt(const QPointF& viewportPos) const { return PlotInViewport().contains(viewportPos); }

void AnalysisChart::mouseMoveEvent(QMouseEvent* event)
{
    // The read-out follows the mouse, drag or not, and the scene sees every move.
    FollowDrag(event);
    Q_EMIT ReadoutChanged(ReadoutAt(event->position()));
    QChartView::mouseMoveEvent(event);
}

void AnalysisChart::keyPressEvent(QKeyEvent* event)
{
    // Handled and accepted here even with no zoom to undo; other keys go on to the base class.
    if (event->key() == Qt::Key_Backspace) {
        Back();
        event->accept();
        return;
    }
    ZoomableChartView::keyPressEvent(event);
}

void AnalysisChart::leaveEvent(QEvent* event)
{
    // No more moves arrive once the mouse has left, so the last read-out would otherwise stay.
    Q_EMIT ReadoutChanged(QString());
    QChartView::leaveEvent(event);
}

}  // namespace analysis
