#include "chart/view/ChartView.h"

#include "chart/view/ChartDecimate.h"
#include "chart/view/ZoomBand.h"

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSplineSeries>
#include <QTimeLine>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

QString ChartView::Title() { return QCoreApplication::translate("ChartView", "График"); }

namespace {

constexpr int kZoomDurationMs = 240;
constexpr int kYTickParts = 8;

QPen SeriesPen()
{
    QPen pen(QColor(Qt::red));
    pen.setWidth(2);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

QRectF Lerp(const QRectF& a, const QRectF& b, double t)
{
    const auto mix = [t](double u, double v) { return u + (v - u) * t; };
    return QRectF(QPointF(mix(a.left(), b.left()), mix(a.top(), b.top())),
                  QPointF(mix(a.right(), b.right()), mix(a.bottom(), b.bottom())));
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent)
{
    chart_ = new QChart;
    chart_->setTheme(QChart::ChartThemeLight);
    chart_->legend()->hide();
    // The title text is kept (TitleText) but an empty QChart title draws nothing
    // and leaves the plot its full height.
    chart_->setTitle(QString());
    chart_->setBackgroundBrush(QBrush(Qt::white));
    chart_->setBackgroundVisible(true);
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->setMargins(QMargins(4, 4, 8, 4));
    // Without this the layout's style margins leave a grey ring between the white
    // chart and the frame, and a print would not reach its margins.
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setAnimationOptions(QChart::NoAnimation);
    // Axis numbers with the system's decimal separator, like the table.
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(QLocale::system());

    axisX_ = new QCategoryAxis;
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY_ = new QValueAxis;
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);

    AttachSeries(new QLineSeries);
    // QChartView starts with a chart of its own and lets go of it when given another.
    QChart* const initial = chart();
    setChart(chart_);
    delete initial;

    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setRubberBand(QChartView::NoRubberBand);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Title());

    band_ = new ZoomBand(viewport());

    zoomTimeLine_ = new QTimeLine(kZoomDurationMs, this);
    zoomTimeLine_->setFrameRange(0, kZoomSteps);
    zoomTimeLine_->setUpdateInterval(kZoomDurationMs / kZoomSteps);
    zoomTimeLine_->setEasingCurve(QEasingCurve::Linear);
    connect(zoomTimeLine_, &QTimeLine::frameChanged, this, &ChartView::StepZoom);
    connect(zoomTimeLine_, &QTimeLine::finished, this, [this] { SetRanges(zoomTo_); });

    // Qt's own zoomIn/zoomOut/scroll land here too.
    connect(axisX_, &QValueAxis::rangeChanged, this, [this] {
        if (!settingRanges_) {
            UpdateSeriesData();
            UpdateAxisLabels();
        }
    });
    connect(chart_, &QChart::plotAreaChanged, this, [this] {
        if (decimated_)
            UpdateSeriesData();
        if (LabelBudget() != labelBudget_)
            UpdateAxisLabels();
    });

    SetRanges(FullRange());
}

ChartView::~ChartView() = default;

void ChartView::AttachSeries(QXYSeries* series)
{
    series_ = series;
    chart_->addSeries(series_);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    // After addSeries: adding a series applies the theme's pen to it.
    series_->setPen(SeriesPen());
    series_->setPointsVisible(false);
    series_->setPointLabelsVisible(false);
}

void ChartView::Clear()
{
    zoomTimeLine_->stop();
    points_.clear();
    labels_.clear();
    bounds_ = {};
    sortedByX_ = true;
    series_->clear();
    decimated_ = false;
    zoomed_ = false;
    chart_->zoomReset();
    SetRanges(FullRange());
}

void ChartView::AddPoints(const std::vector<ChartPoint>& points)
{
    const qsizetype before = points_.size();
    // Grown by doubling: a pass may hand a large table over in many calls, and
    // reserving each call's exact size would copy the whole list every time.
    const qsizetype needed = before + qsizetype(points.size());
    if (points_.capacity() < needed) {
        points_.reserve(std::max(needed, 2 * points_.capacity()));
        labels_.reserve(std::max(needed, 2 * labels_.capacity()));
    }
    for (const ChartPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        Append(QPointF(p.x, p.y), p.label);
    }
    PointsAdded(before);
}

void ChartView::AddPoints(ChartPointLists& lists)
{
    const qsizetype before = points_.size();
    const bool finite = std::all_of(lists.xy.cbegin(), lists.xy.cend(),
                                    [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
    if (before == 0 && finite && lists.labels.size() == lists.xy.size()) {
        // The first points: the lists become the chart's own.
        points_.swap(lists.xy);
        labels_.swap(lists.labels);
        for (qsizetype i = 0; i < points_.size(); ++i) {
            if (i > 0 && points_[i].x() < points_[i - 1].x())
                sortedByX_ = false;
            bounds_.Add(points_[i]);
        }
    } else {
        for (qsizetype i = 0; i < lists.xy.size(); ++i) {
            if (std::isfinite(lists.xy[i].x()) && std::isfinite(lists.xy[i].y()))
                Append(lists.xy[i], lists.labels.value(i));
        }
    }
    PointsAdded(before);
}

void ChartView::Append(const QPointF& point, const QString& label)
{
    if (!points_.isEmpty() && point.x() < points_.constLast().x())
        sortedByX_ = false;
    points_.append(point);
    labels_.append(label);
    bounds_.Add(point);
}

void ChartView::PointsAdded(qsizetype before)
{
    if (points_.size() == before)
        return;
    // The axes first: every range change re-maps the series' points at once, so
    // doing it before the new points arrive maps them only once. A view the
    // operator zoomed into stays put while more points arrive. New ranges and labels
    // change the room the axes take: laid out now, the plot's final width decides
    // the series' reduction, made once, before the chart paints.
    holdSeries_ = true;
    if (!zoomed_)
        SetRanges(FullRange(), false);
    UpdateAxisLabels();
    chart_->layout()->activate();
    holdSeries_ = false;
    UpdateSeriesData();
}

void ChartView::SetSmoothed(bool on)
{
    if (on == smoothed_)
        return;
    smoothed_ = on;
    const QRectF shown = VisibleRange();
    QXYSeries* old = series_;
    chart_->removeSeries(old);
    delete old;
    if (on)
        AttachSeries(new QSplineSeries);
    else
        AttachSeries(new QLineSeries);
    decimated_ = true;  // whatever the old series held, the new one gets its points
    SetRanges(shown);
}

QStringList ChartView::AxisLabels() const { return shownLabels_; }

QList<double> ChartView::AxisLabelValues() const { return shownValues_; }

QRectF ChartView::VisibleRange() const
{
    return QRectF(QPointF(axisX_->min(), axisY_->min()), QPointF(axisX_->max(), axisY_->max()));
}

void ChartView::SetRanges(const QRectF& range, bool relabel)
{
    settingRanges_ = true;
    axisX_->setRange(range.left(), range.right());
    // Each setter relays the axis at once: a wide range under the old fine step
    // would make thousands of tick items for a moment. So a coarser step goes in
    // before the range, a finer one after it.
    const double step = chartview::NiceStep(range.height(), kYTickParts);
    if (step >= axisY_->tickInterval()) {
        axisY_->setTickInterval(step);
        axisY_->setRange(range.top(), range.bottom());
    } else {
        axisY_->setRange(range.top(), range.bottom());
        axisY_->setTickInterval(step);
    }
    // Qt Charts draws no label at all for "%g" when numbers are localised, so the
    // decimals follow the tick step: "2000", "0.5", "0.05".
    axisY_->setLabelFormat(QStringLiteral("%.%1f").arg(chartview::StepDecimals(step)));
    settingRanges_ = false;
    UpdateSeriesData();
    if (relabel)
        UpdateAxisLabels();
}

void ChartView::ZoomTo(const QRectF& range, bool animated)
{
    const QRectF target = range.normalized();
    if (!(target.width() > 0) || !(target.height() > 0))
        return;
    zoomed_ = true;
    zoomTimeLine_->stop();
    if (!animated) {
        SetRanges(target);
        return;
    }
    zoomFrom_ = VisibleRange();
    zoomTo_ = target;
    zoomTimeLine_->start();
}

void ChartView::StepZoom(int frame) { SetRanges(Lerp(zoomFrom_, zoomTo_, double(frame) / kZoomSteps)); }

void ChartView::ShowAll()
{
    zoomTimeLine_->stop();
    zoomed_ = false;
    chart_->zoomReset();
    SetRanges(FullRange());
}

void ChartView::UpdateSeriesData()
{
    if (holdSeries_)
        return;
    // One replace is one signal and one re-mapping; QXYSeries::append(QList) signals
    // once per point. Tables larger than the plot is wide are reduced per pixel column
    // (sorted X only: a download or a table always gives row order).
    const int columns = std::max(1, int(chart_->plotArea().width()));
    const bool reduce = sortedByX_ && chartview::WorthDecimating(points_.size(), columns);
    if (!reduce) {
        if (decimated_ || series_->count() != points_.size()) {
            series_->replace(points_);
            decimated_ = false;
        }
        return;
    }
    series_->replace(chartview::DecimateForDrawing(points_, axisX_->min(), axisX_->max(), columns));
    decimated_ = true;
}

int ChartView::LabelBudget() const
{
    const qreal width = chart_->plotArea().width();
    if (width < 1)
        return kMaxAxisLabels;
    // Two-line labels: the date is the wider line.
    const QFontMetricsF metrics(axisX_->labelsFont());
    const qreal labelWidth = metrics.horizontalAdvance(QStringLiteral("00.00.0000")) * 1.4;
    return std::clamp(int(width / labelWidth), 2, kMaxAxisLabels);
}

void ChartView::UpdateAxisLabels()
{
    labelBudget_ = LabelBudget();
    const std::vector<int> picks =
        chartview::PickLabelPoints(points_, sortedByX_, axisX_->min(), axisX_->max(), labelBudget_);

    QStringList labels;
    QList<double> values;
    QStringList names;
    for (int index : picks) {
        const QString html = chartview::AxisLabelHtml(labels_.at(index));
        // A category needs a unique, non-empty name: repeated date-times (an
        // instrument clock set back) show once.
        if (html.isEmpty() || names.contains(html))
            continue;
        names.append(html);
        labels.append(labels_.at(index));
        values.append(points_.at(index).x());
    }
    // Qt Charts does not lay out a category axis without categories: its grid lines and
    // axis line would stay where they last were (in a corner, before the first layout),
    // stray lines across an empty chart.
    axisX_->setGridLineVisible(!names.isEmpty());
    axisX_->setLineVisible(!names.isEmpty());
    if (labels == shownLabels_ && values == shownValues_ && axisX_->startValue() == axisX_->min())
        return;
    shownLabels_ = labels;
    shownValues_ = values;

    // Every category change lays the axis' rich-text labels out again; with the
    // signals held back the axis is laid out once for the whole set.
    {
        const QSignalBlocker hold(axisX_);
        for (const QString& category : axisX_->categoriesLabels())
            axisX_->remove(category);
        axisX_->setStartValue(axisX_->min());
        for (qsizetype i = 0; i < names.size(); ++i)
            axisX_->append(names.at(i), values.at(i));
    }
    Q_EMIT axisX_->categoriesChanged();
}

QRectF ChartView::PlotAreaInViewport() const
{
    const QRectF inScene = chart_->mapRectToScene(chart_->plotArea());
    return mapFromScene(inScene).boundingRect();
}

QPointF ChartView::ViewportToValue(const QPointF& pos) const
{
    const QPointF inChart = chart_->mapFromScene(mapToScene(pos.toPoint()));
    return chart_->mapToValue(inChart, series_);
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();  // the release shows all
        return;
    }
    if (event->button() == Qt::LeftButton) {
        band_->Begin(event->position().toPoint());
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (band_->Dragging()) {
        band_->MoveTo(event->position().toPoint());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        ShowAll();
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !band_->Dragging()) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    QRect dragged;
    const ZoomBand::Outcome outcome = band_->Finish(event->position().toPoint(), &dragged);
    if (outcome == ZoomBand::Outcome::Backwards)
        ShowAll();
    if (outcome != ZoomBand::Outcome::Zoom)
        return;
    const QRectF plot = PlotAreaInViewport();
    const QRectF inPlot = QRectF(dragged).intersected(plot);
    if (inPlot.isEmpty())
        return;
    const QPointF a = ViewportToValue(inPlot.topLeft());
    const QPointF b = ViewportToValue(inPlot.bottomRight());
    ZoomTo(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    ShowAll();
    event->accept();
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (band_->Dragging()) {
            band_->Cancel();
        } else {
            ShowAll();
        }
        event->accept();
        return;
    }
    QChartView::keyPressEvent(event);
}
