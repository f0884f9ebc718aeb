#pragma once
// Painting one substance on a time chart, shared by the window and the PDF report.
//
// The line is the held value itself: each reading is drawn flat from its time for as
// long as it holds (until the next row, at most ten minutes), joined to the next
// reading by an upright step, and broken wherever there is no data. So the figures
// are the areas under what is drawn. Threshold readings are marked with the table's
// colours and failures with orange triangles along the bottom.
#include "analysis/Readings.h"

#include <QColor>
#include <QRectF>

#include <vector>

class QPainter;

namespace analysis {

// The part of the chart on show and where it lies on the page or screen.
struct PlotFrame {
    QRectF area;
    Seconds from = 0, to = 1;
    double low = 0, high = 1;

    double X(double t) const { return area.left() + (t - double(from)) / double(to - from) * area.width(); }
    double Y(double v) const { return area.bottom() - (v - low) / (high - low) * area.height(); }
    double TimeAt(double x) const { return double(from) + (x - area.left()) / area.width() * double(to - from); }
    double ValueAt(double y) const { return low + (area.bottom() - y) / area.height() * (high - low); }
    bool IsValid() const { return to > from && high > low && area.width() > 0 && area.height() > 0; }
};

struct TraceStyle {
    QColor color;
    Qt::PenStyle lineStyle = Qt::SolidLine;  // past the palette's colours
    double lineWidth = 1.5;
    double markerSize = 6;   // diameter of a threshold mark
    double columnWidth = 1;  // points closer than this on the X axis are drawn as one column
};

enum class MarkerKind { Threshold1, Threshold2, Failure };

void PaintMarker(QPainter& painter, const QPointF& centre, MarkerKind kind, double size);

// Paints the samples (one substance in date-time order) into frame.area, clipped to it.
void PaintTrace(QPainter& painter, const PlotFrame& frame, const std::vector<Sample>& samples, const TraceStyle& style);

// The kinds of limit, each drawn with a dash pattern of its own.
enum class LimitKind { Twa8, Stel15, Ceiling };

// A limit line: dashed, in the substance's colour, from `from` to `to` (the
// substance's own data, cut to the view), labelled at its right end with `label`
// (kind, value and unit) when the label fits; nothing when the limit is out of view.
void PaintLimitLine(QPainter& painter, const PlotFrame& frame, double limit, LimitKind kind, Seconds from, Seconds to,
                    const QString& label, const TraceStyle& style);

}  // namespace analysis
