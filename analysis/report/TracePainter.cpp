/*
 * Turns one substance's readings into a stepped line with markers, and draws its limit lines,
 * through any QPainter. PaintTrace finds the readings that touch the view, sends two points for
 * each valid one through a ColumnReducer and draws what the reducer gives back at each break in
 * the data. Markers are gathered meanwhile and painted last, over the line. Positions come from
 * the PlotFrame, whose divisions need non-empty ranges, so PaintTrace and PaintLimitLine draw
 * nothing for an invalid frame. Each painting function restores the painter it was lent.
 */
#include "analysis/report/TracePainter.h"

#include "analysis/Exposure.h"
#include "analysis/report/SubstanceColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace analysis {

namespace {

// Collects a polyline whose X never decreases and keeps, per column of the plot, the
// first, lowest, highest and last vertex in their order: a week of readings every
// few seconds looks the same and costs a few thousand vertices, not millions.
class ColumnReducer {
public:
    // The lower bound keeps the division in Add defined when the column width is zero or negative.
    ColumnReducer(double left, double columnWidth) : left_(left), width_(std::max(columnWidth, 1e-9)) {}

    void Add(const QPointF& p)
    {
        // Rounded down, not towards zero: with columns 1 wide, a point 0.5 left of the plot falls
        // in column -1 instead of sharing column 0.
        const qint64 column = qint64(std::floor((p.x() - left_) / width_));
        if (count_ > 0 && column != column_)
            Flush();
        if (count_ == 0) {
            column_ = column;
            first_ = low_ = high_ = last_ = p;
            lowAt_ = highAt_ = 0;
        } else {
            // Y grows downwards on a painter, so low_ is the upper point on the page; only the
            // extremes and their order matter here. Of equal values the earliest is kept.
            if (p.y() < low_.y())
                low_ = p, lowAt_ = count_;
            if (p.y() > high_.y())
                high_ = p, highAt_ = count_;
            last_ = p;
        }
        ++count_;
    }

    // The reduced line so far; the reducer is empty afterwards.
    QPolygonF Take()
    {
        Flush();
        QPolygonF line;
        line.swap(line_);
        return line;
    }

private:
    void Flush()
    {
        // After a flush the points still hold the old column, so an empty reducer must not append
        // them again.
        if (count_ == 0)
            return;
        Append(first_);
        // One or two vertices are fully covered by first and last. Y values 5, 9, 2, 6 in one
        // column come out in that same order, because the high was met before the low.
        if (count_ > 2) {
            if (lowAt_ <= highAt_)
                Append(low_), Append(high_);
            else
                Append(high_), Append(low_);
        }
        Append(last_);
        count_ = 0;
    }
    void Append(const QPointF& p)
    {
        // An extreme is often the first or last vertex as well, and a lone vertex is both, so
        // repeats are dropped here.
        if (line_.isEmpty() || line_.constLast() != p)
            line_.append(p);
    }

    double left_, width_;
    QPolygonF line_;
    qint64 column_ = 0;
    int count_ = 0;
    QPointF first_, low_, high_, last_;
    int lowAt_ = 0, highAt_ = 0;
};

struct PendingMarker {
    QPointF centre;
    MarkerKind kind;
};

}  // namespace

void PaintMarker(QPainter& painter, const QPointF& centre, MarkerKind kind, double size)
{
    painter.save();
    QPen outline(QColor(60, 60, 60));
    // A marker of size 6 gets an outline of 0.75; at size 2 the eighth would be 0.25 and is raised
    // to 0.5.
    outline.setWidthF(std::max(size / 8, 0.5));
    painter.setPen(outline);
    const double r = size / 2;
    if (kind == MarkerKind::Failure) {
        painter.setBrush(FailureColor());
        const QPolygonF triangle({QPointF(centre.x(), centre.y() - r), QPointF(centre.x() + r, centre.y() + r),
                                  QPointF(centre.x() - r, centre.y() + r)});
        painter.drawPolygon(triangle);
    } else {
        painter.setBrush(MarkColor(kind == MarkerKind::Threshold2 ? Mark::Threshold2 : Mark::Threshold1));
        painter.drawEllipse(centre, r, r);
    }
    painter.restore();
}

void PaintTrace(QPainter& painter, const PlotFrame& frame, const std::vector<Sample>& samples, const TraceStyle& style)
{
    if (!frame.IsValid() || samples.empty())
        return;
    // A reading held into the view may begin before it.
    const auto earlier = [](const Sample& s, double t) { return double(s.time) < t; };
    // Both searches rely on the samples being in time order.
    const std::size_t begin = std::size_t(
        std::lower_bound(samples.begin(), samples.end(), double(frame.from - kMaxHold), earlier) - samples.begin());
    // The end is exclusive, and a reading exactly at frame.to is still included.
    const std::size_t end = std::size_t(std::upper_bound(samples.begin(), samples.end(), double(frame.to),
                                                         [](double t, const Sample& s) { return t < double(s.time); })
                                        - samples.begin());

    painter.save();
    QPen pen(style.color);
    pen.setWidthF(style.lineWidth);
    pen.setStyle(style.lineStyle);
    // A flat cap ends the line exactly where the hold ends; a square one would run on by half the
    // line's width into the gap.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    std::vector<PendingMarker> markers;
    std::unordered_set<qint64> markerCells;  // one marker of a kind per spot
    // The small margin keeps a marker on the very edge from being lost to rounding in X and Y.
    const QRectF markable = frame.area.adjusted(-0.01, -0.01, 0.01, 0.01);
    const auto mark = [&](const QPointF& centre, MarkerKind kind) {
        if (!markable.contains(centre))
            return;
        // Markers closer than their own size would only bury each other (and fill the
        // file): one of a kind per cell of the marker's size.
        const double cell = std::max(style.markerSize, 1e-9);
        // Packs column, row and kind into one number; the kinds are 0 to 2, so a factor of 4 has
        // room for them. With size 6, a Threshold2 centre at (20, 13) lies in column 3, row 2 and
        // gives (3 * 65536 + 2) * 4 + 1 = 786441.
        const qint64 key =
            (qint64(std::floor(centre.x() / cell)) * 65536 + qint64(std::floor(centre.y() / cell))) * 4 + qint64(kind);
        if (markerCells.insert(key).second)
            markers.push_back({centre, kind});
    };

    // Lines stay inside the plot; markers may stand out of it by half their size.
    painter.setClipRect(frame.area, Qt::IntersectClip);
    ColumnReducer line(frame.area.left(), style.columnWidth);
    const auto flush = [&] {
        const QPolygonF polyline = line.Take();
        if (polyline.size() >= 2)
            painter.drawPolyline(polyline);
    };
    for (std::size_t i = begin; i < end; ++i) {
        const Sample& s = samples[i];
        // A failure's value is never drawn. Its triangle reaches half the marker size down from a
        // centre 0.6 of it above the bottom edge, so a tenth of the size stays clear.
        if (s.failure) {
            flush();
            mark(QPointF(frame.X(double(s.time)), frame.area.bottom() - style.markerSize * 0.6), MarkerKind::Failure);
            continue;
        }
        const bool hasNext = i + 1 < samples.size();
        // The next row is looked up in all the samples, not just those before end, so a row beyond
        // the view still cuts the hold short. The last reading holds for kMaxHold.
        const Seconds hold = std::min(hasNext ? samples[i + 1].time - s.time : kMaxHold, kMaxHold);
        const QPointF start(frame.X(double(s.time)), frame.Y(s.value));
        line.Add(start);
        line.Add(QPointF(frame.X(double(s.time + hold)), start.y()));
        if (s.mark != Mark::None)
            mark(start, s.mark == Mark::Threshold2 ? MarkerKind::Threshold2 : MarkerKind::Threshold1);
        // Rows exactly kMaxHold apart still join. Before a failure the line runs flat up to the
        // failure's time and stops there.
        const bool joined = hasNext && !samples[i + 1].failure && samples[i + 1].time - s.time <= kMaxHold;
        if (!joined)
            flush();
    }
    // The last reading in view may be joined to one beyond it, which leaves its line still in the
    // reducer.
    flush();

    // The restore below brings back the caller's own clip.
    painter.setClipping(false);
    for (const PendingMarker& m : markers)
        PaintMarker(painter, m.centre, m.kind, style.markerSize);
    painter.restore();
}

void PaintLimitLine(QPainter& painter, const PlotFrame& frame, double limit, LimitKind kind, Seconds from, Seconds to,
                    const QString& label, const TraceStyle& style)
{
    if (!frame.IsValid() || limit < frame.low || limit > frame.high)
        return;
    const double left = std::max(frame.area.left(), frame.X(double(from)));
    const double right = std::min(frame.area.right(), frame.X(double(to)));
    // The data lies wholly outside the view, or the span is empty.
    if (!(right > left))
        return;
    painter.save();
    QPen pen(style.color);
    pen.setWidthF(style.lineWidth * 0.8);
    // QPen counts dashes in pen widths, and this pen is thinner than the trace, so the lengths are
    // rescaled to the trace's width. At a line width of 1.5 the pen is 1.2, and the first Twa8
    // dash is 8 * 1.5 / 1.2 = 10 pen widths, or 12 units.
    const double w = std::max(pen.widthF(), 1e-9);
    // Dash lengths in units of the line width: long dashes, dash-dot, dots.
    switch (kind) {
    case LimitKind::Twa8: pen.setDashPattern({8 * style.lineWidth / w, 4 * style.lineWidth / w}); break;
    case LimitKind::Stel15:
        pen.setDashPattern(
            {6 * style.lineWidth / w, 3 * style.lineWidth / w, 1.5 * style.lineWidth / w, 3 * style.lineWidth / w});
        break;
    case LimitKind::Ceiling: pen.setDashPattern({1.5 * style.lineWidth / w, 2.5 * style.lineWidth / w}); break;
    }
    painter.setPen(pen);
    const double y = frame.Y(limit);
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    if (!label.isEmpty()) {
        // Measured for the painter's own device, so that the width also fits at a printer's
        // resolution.
        const QFontMetricsF metrics(painter.font(), painter.device());
        const double width = metrics.horizontalAdvance(label);
        if (width <= frame.area.width()) {
            // Above the line, its right end at the line's, inside the plot.
            const double x = std::max(frame.area.left(), right - width);
            // For a limit close to the top edge the label is pushed down to stay inside the plot,
            // and may then lie over its line.
            const double baseline = std::max(frame.area.top() + metrics.ascent(), y - metrics.descent() - 1);
            QColor text = style.color;
            painter.setPen(text);
            painter.drawText(QPointF(x, baseline), label);
        }
    }
    painter.restore();
}

}  // namespace analysis
