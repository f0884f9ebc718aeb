#pragma once
// The pages of the PDF report: A4 portrait, lengths in millimetres, a running
// position down the page and a new page (with its number at the foot) when the next
// block does not fit.
#include <QFont>
#include <QRectF>

class QPainter;
class QPdfWriter;

namespace analysis {

class ReportPages {
public:
    static constexpr double kMarginMm = 15;

    ReportPages(QPdfWriter& writer, QPainter& painter);

    QPainter& Painter() { return painter_; }
    // Device units of `mm` millimetres.
    double Mm(double mm) const { return mm * unitsPerMm_; }
    // The printable column between the margins, from the top margin to the bottom one.
    QRectF Column() const { return column_; }
    double Y() const { return y_; }
    void Advance(double height) { y_ += height; }
    double Remaining() const { return column_.bottom() - y_; }
    // Begins a new page unless `height` fits below the current position (or the page
    // is still empty).
    void Ensure(double height);
    void NewPage();
    // Numbers the last page; call once after the last block.
    void Finish();

    // A font of the report at `points` points.
    static QFont Font(double points, bool bold = false);

private:
    void NumberPage();

    QPdfWriter& writer_;
    QPainter& painter_;
    double unitsPerMm_;
    QRectF column_;
    double y_;
    int page_ = 1;
};

}  // namespace analysis
