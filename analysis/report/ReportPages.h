#pragma once
// The pages of the PDF report: A4 portrait, lengths in millimetres, a running
// position down the page and a new page (with "Страница N из M" at the foot) when the
// next block does not fit.
//
// A report is laid out twice: a first pass that paints no charts counts the pages,
// the second paints them with the count known.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

class QPainter;
class QPdfWriter;

namespace analysis {

class ReportPages {
public:
    static constexpr double kMarginMm = 15;

    // `pageCount` 0: the counting pass.
    ReportPages(QPdfWriter& writer, QPainter& painter, int pageCount);

    QPainter& Painter() { return painter_; }
    // The counting pass: blocks keep their sizes but need not paint (text and tables
    // paint nothing then).
    bool Counting() const { return pageCount_ == 0; }
    int Page() const { return page_; }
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

    // The height of `text` wrapped into `width` (at word boundaries, and inside a word
    // longer than the width), and its painting.
    double TextHeight(const QString& text, const QFont& font, double width);
    void DrawText(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align);
    // A paragraph across the column at the current position, wrapped, moved to a new
    // page when it does not fit; `gapMm` below it.
    void Paragraph(const QString& text, const QFont& font, double gapMm = 0.8);

private:
    void NumberPage();
    // The metrics of a font on the page, kept for the few fonts a report uses, with
    // the widths of the texts measured in it (a table repeats most of its texts).
    struct FontMeasure {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    FontMeasure& Measure(const QFont& font);
    // Whether `text` stands on one line `width` wide.
    bool OneLine(const QString& text, const QFont& font, double width);

    QPdfWriter& writer_;
    QPainter& painter_;
    int pageCount_;
    double unitsPerMm_;
    QRectF column_;
    double y_;
    int page_ = 1;
    std::vector<FontMeasure> measures_;
};

}  // namespace analysis
