/*
 * Draws the limit lines and traces of the shown substances straight onto the chart. SetSource
 * stores what to draw and ends in Refresh, which follows the plot area and schedules a repaint;
 * paint then asks the source for the current frame and walks the substances. The source holds
 * plain pointers that are read at each paint, so what they point to must live until another source
 * is set.
 */
#include "analysis/view/TraceLayer.h"

#include "analysis/report/LimitLabels.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QChart>
#include <QPainter>

namespace analysis {

namespace {
constexpr double kMarkerSize = 7;
}

TraceLayer::TraceLayer(QChart* chart) : QGraphicsObject(chart), chart_(chart)
{
    // Above the grid and the (empty) series, below nothing that takes the mouse.
    setZValue(10);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void TraceLayer::SetSource(Source source)
{
    source_ = std::move(source);
    Refresh();
}

void TraceLayer::Refresh()
{
    // A mark at the edge of the plot area can reach past it, so the bounds are widened by a marker
    // size on each side.
    const QRectF area = chart_->plotArea().adjusted(-kMarkerSize, -kMarkerSize, kMarkerSize, kMarkerSize);
    if (area != bounds_) {
        // Must come before bounds_ changes, while the scene can still learn the old rectangle.
        prepareGeometryChange();
        bounds_ = area;
    }
    update();
}

QRectF TraceLayer::boundingRect() const { return bounds_; }

void TraceLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!source_.analysis || !source_.frame)
        return;
    const PlotFrame frame = source_.frame();
    if (!frame.IsValid())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QChar point = SystemDecimalPoint();
    const auto& substances = source_.analysis->substances;
    for (std::size_t i = 0; i < substances.size(); ++i) {
        // Without a filter every substance is drawn. The index also picks colour and line style,
        // so hiding one substance leaves the others' looks unchanged.
        if (source_.shown && !source_.shown(int(i)))
            continue;
        TraceStyle style;
        style.color = SubstanceColor(int(i));
        style.lineStyle = SubstanceLineStyle(int(i));
        style.lineWidth = 1.5;
        style.markerSize = kMarkerSize;
        style.columnWidth = 1;
        const auto& samples = substances[i].rows.samples;
        if (source_.limits && !samples.empty()) {
            // Over the substance's own data only, labelled with kind, value and unit.
            const QString& name = substances[i].rows.name;
            const QString unit = source_.units ? UnitOf(*source_.units, name) : QString();
            for (const auto& [kind, value] : LimitList(LimitsOf(*source_.limits, name)))
                PaintLimitLine(*painter, frame, value, kind, samples.front().time, samples.back().time + kMaxHold,
                               name + QStringLiteral(": ") + LimitLabel(kind, value, unit, point), style);
        }
        // Painted after the limits, so the data lies over their lines.
        PaintTrace(*painter, frame, substances[i].rows.samples, style);
    }
}

}  // namespace analysis
