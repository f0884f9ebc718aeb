#pragma once
// The analysis window's chart: every substance on a real date-time axis, one legend
// entry a substance that shows and hides it, gaps left as gaps, threshold readings
// and failures marked, each limit as a labelled dashed line over its own substance's
// data only.
//
// Mouse: drag a rectangle left to right to zoom into it; right-click (or Backspace)
// goes back one zoom; drag right to left, double-click or Escape shows everything.
// Moving over the plot reads out the time, the value and what each shown substance
// holds there.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/Units.h"
#include "analysis/report/TracePainter.h"
#include "chart/view/ZoomableChartView.h"

#include <vector>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace analysis {

class TraceLayer;

class AnalysisChart : public ZoomableChartView {
    Q_OBJECT
public:
    explicit AnalysisChart(QWidget* parent = nullptr);
    ~AnalysisChart() override;

    // The analysis is kept by pointer: it must outlive the chart or the next call.
    void SetAnalysis(const TableAnalysis* analysis, const Limits* limits, const Units* units = nullptr);
    // The limits or units changed (the same objects, new values).
    void LimitsChanged();

    int SubstanceCount() const { return int(series_.size()); }
    // Substance i's legend entry (an empty series: the data is drawn by a layer).
    QLineSeries* Series(int i) const { return series_.at(std::size_t(i)); }
    bool SubstanceShown(int i) const;
    void SetSubstanceShown(int i, bool shown);

    QDateTimeAxis* AxisX() const { return axisX_; }
    QValueAxis* AxisY() const { return axisY_; }

    struct Range {
        Seconds from = 0, to = 1;
        double low = 0, high = 1;
    };
    Range Shown() const { return view_; }
    bool IsZoomed() const { return !back_.empty(); }
    // The plot's frame: where the shown ranges lie in the chart's coordinates.
    PlotFrame Frame() const;

    // Shows from … to (widened to whole ticks); the value range follows the data in
    // it unless given. The view it leaves is kept for Back().
    void ZoomToTime(Seconds from, Seconds to);
    void ZoomTo(const Range& range);
    void Back();
    void ShowAll() override;

    // The read-out for a point of the plot in viewport coordinates; empty outside it.
    QString ReadoutAt(const QPointF& viewportPos) const;

Q_SIGNALS:
    void ReadoutChanged(const QString& text);
    void ShownChanged();

protected:
    // The gestures apply in the plot; the legend takes its clicks through the scene.
    bool TakesGesturesAt(const QPointF& viewportPos) const override;
    void ZoomInto(const QRect& dragged) override;
    void StepBack() override { Back(); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Range FullRange() const;
    // The values of the shown substances between from and to, rounded out.
    void ValueRange(Seconds from, Seconds to, double* low, double* high) const;
    void Apply(const Range& range);
    QPointF ToChart(const QPointF& viewportPos) const;
    QRectF PlotInViewport() const;

    QChart* chart_;
    QDateTimeAxis* axisX_;
    QValueAxis* axisY_;
    TraceLayer* layer_;
    std::vector<QLineSeries*> series_;
    const TableAnalysis* analysis_ = nullptr;
    const Limits* limits_ = nullptr;
    const Units* units_ = nullptr;
    Range wanted_;  // the range asked for
    Range view_;    // that range widened to whole ticks, as shown
    std::vector<Range> back_;
};

}  // namespace analysis
