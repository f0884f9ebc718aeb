#pragma once
// What the analysis chart draws over Qt Charts' axes: each shown substance's held
// values, marks and limit, painted by the same code as the PDF report. Qt Charts'
// own line series cannot break a line where there is no data, so the series stay
// empty (they give the legend and the axes) and this layer draws the data.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/Units.h"
#include "analysis/report/TracePainter.h"

#include <QGraphicsObject>

#include <functional>

class QChart;

namespace analysis {

class TraceLayer : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TraceLayer(QChart* chart);

    struct Source {
        const TableAnalysis* analysis = nullptr;
        const Limits* limits = nullptr;
        const Units* units = nullptr;
        std::function<bool(int substance)> shown;
        std::function<PlotFrame()> frame;  // the view's ranges on the chart's plot area
    };
    void SetSource(Source source);
    // The plot area moved or the ranges changed.
    void Refresh();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* chart_;
    Source source_;
    QRectF bounds_;
};

}  // namespace analysis
