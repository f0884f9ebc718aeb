/*
 * Keeps a running position down the page and breaks to a new page when the next block does not
 * fit. A caller asks Ensure for room, paints at Y() and then calls Advance by the height used. In
 * the counting pass the drawing of text and page numbers is skipped, but measuring, advancing and
 * page breaks go on, so the page reached at the end is the count for the second pass. Both passes
 * must therefore advance by the same heights.
 */
#include "analysis/report/ReportPages.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

namespace analysis {

namespace {
QTextOption Wrapping(Qt::Alignment align)
{
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}
}  // namespace

ReportPages::ReportPages(QPdfWriter& writer, QPainter& painter, int pageCount)
    : writer_(writer), painter_(painter), pageCount_(pageCount), unitsPerMm_(writer.resolution() / 25.4)
{
    // The writer's page margins are zero: the painter's origin is the paper's corner.
    const QSizeF paper = writer.pageLayout().fullRectPoints().size() / 72.0 * 25.4;
    // The extra 5 mm leave room for the page number. On a sheet 297 mm high the column runs from
    // 15 to 277 mm, and NumberPage writes between 279 and 284 mm.
    column_ =
        QRectF(Mm(kMarginMm), Mm(kMarginMm), Mm(paper.width() - 2 * kMarginMm), Mm(paper.height() - 2 * kMarginMm - 5));
    y_ = column_.top();
}

void ReportPages::Ensure(double height)
{
    // Without the first test, a block taller than the column would leave an empty page behind and
    // gain no room.
    if (y_ > column_.top() && height > Remaining())
        NewPage();
}

void ReportPages::NewPage()
{
    // The number has to be painted before newPage(), after which the painter draws on the next
    // sheet.
    NumberPage();
    writer_.newPage();
    ++page_;
    y_ = column_.top();
}

void ReportPages::Finish() { NumberPage(); }

void ReportPages::NumberPage()
{
    if (Counting())
        return;
    painter_.save();
    painter_.setFont(Font(8));
    painter_.setPen(QColor(90, 90, 90));
    const QRectF foot(column_.left(), column_.bottom() + Mm(2), column_.width(), Mm(5));
    painter_.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                      QCoreApplication::translate("AnalysisReport", "Страница %1 из %2").arg(page_).arg(pageCount_));
    painter_.restore();
}

QFont ReportPages::Font(double points, bool bold)
{
    // DejaVu Sans has every Cyrillic letter; the fallback is the system's sans serif.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The returned reference points into a vector, so it holds only until another font is added.
ReportPages::FontMeasure& ReportPages::Measure(const QFont& font)
{
    for (FontMeasure& known : measures_)
        if (known.font == font)
            return known;
    measures_.push_back({font, QFontMetricsF(font, &writer_), {}});
    return measures_.back();
}

bool ReportPages::OneLine(const QString& text, const QFont& font, double width)
{
    if (text.contains(u'\n'))
        return false;
    FontMeasure& measure = Measure(font);
    // The width is cached rather than the answer, so one entry serves columns of different widths.
    auto it = measure.widths.constFind(text);
    if (it == measure.widths.cend()) {
        // Unique texts (times) would only fill the cache: it is cleared when large.
        if (measure.widths.size() > 4096)
            measure.widths.clear();
        it = measure.widths.insert(text, measure.metrics.horizontalAdvance(text));
    }
    return *it <= width;
}

double ReportPages::TextHeight(const QString& text, const QFont& font, double width)
{
    // Most cells hold one line: measured without laying the text out.
    if (OneLine(text, font, width))
        return Measure(font).metrics.height();
    painter_.setFont(font);
    // The height of 1e7 is in effect unlimited, so only the width shapes the wrapped text.
    return painter_.boundingRect(QRectF(0, 0, width, 1e7), text, Wrapping(Qt::AlignLeft | Qt::AlignTop)).height();
}

void ReportPages::DrawText(const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align)
{
    if (Counting())
        return;
    painter_.setFont(font);
    // The same test as in TextHeight, so the text is painted the way it was measured.
    if (OneLine(text, font, rect.width()))
        painter_.drawText(rect, int(align), text);
    else
        painter_.drawText(rect, text, Wrapping(align));
}

void ReportPages::Paragraph(const QString& text, const QFont& font, double gapMm)
{
    const double h = TextHeight(text, font, column_.width());
    Ensure(h);
    painter_.setPen(Qt::black);
    DrawText(QRectF(column_.left(), y_, column_.width(), h), text, font, Qt::AlignLeft | Qt::AlignTop);
    Advance(h + Mm(gapMm));
}

}  // namespace analysis
