/*
 * Paints a table row by row down the pages and repeats the header on each page it continues on.
 * RowHeight measures a row with the same fonts and inner widths that PaintRow draws with, so
 * wrapped text fits its cell. PaintRow only paints and advances; finding room is left to
 * PaintReportTable. FigureCell prepares cells whose look depends on a limit.
 */
#include "analysis/report/ReportTable.h"

#include "analysis/FigureText.h"
#include "analysis/Limits.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QPainter>

#include <algorithm>

namespace analysis {

namespace {

// Padding at the sides of every cell, and above and below the text in the header. Body rows use
// the smaller kRowPadMm above and below.
constexpr double kPadMm = 1.0;
constexpr double kRowPadMm = 0.7;

// The height of the row's tallest cell, padding included.
double RowHeight(ReportPages& pages, const ReportTableContent& table, const std::vector<ReportCell>& row,
                 const QFont& font, const QFont& bold, double padMm)
{
    double height = 0;
    for (std::size_t c = 0; c < table.columns.size() && c < row.size(); ++c) {
        // Must match the inner width in PaintRow, or text could wrap into more lines than were
        // measured.
        const double width = pages.Mm(table.columns[c].widthMm - 2 * kPadMm);
        height = std::max(height, pages.TextHeight(row[c].text, row[c].bold ? bold : font, width));
    }
    // A row without cells still gets the height of one line.
    if (height == 0)
        height = pages.TextHeight(QStringLiteral("0"), font, pages.Mm(10));
    return height + pages.Mm(2 * padMm);
}

void PaintRow(ReportPages& pages, const ReportTableContent& table, const std::vector<ReportCell>& row,
              const QFont& font, const QFont& bold, double height, double padMm, const QColor& rule)
{
    // The counting pass needs only the position moved on by the height already measured.
    if (pages.Counting()) {
        pages.Advance(height);
        return;
    }
    QPainter& p = pages.Painter();
    double x = pages.Column().left();
    const ReportCell blank;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ReportColumn& column = table.columns[c];
        const QRectF cell(x, pages.Y(), pages.Mm(column.widthMm), height);
        // A row with fewer cells than columns is filled up with blank ones, so its borders stay
        // complete; surplus cells are ignored.
        const ReportCell& content = c < row.size() ? row[c] : blank;
        // The background goes first, since it would otherwise cover the border and the text.
        if (content.background.isValid())
            p.fillRect(cell, content.background);
        p.setPen(rule);
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
        p.setPen(content.color);
        const double pad = pages.Mm(kPadMm);
        pages.DrawText(cell.adjusted(pad, pages.Mm(padMm), -pad, -pages.Mm(padMm)), content.text,
                       content.bold ? bold : font, column.align | Qt::AlignVCenter);
        x += cell.width();
    }
    pages.Advance(height);
}

}  // namespace

ReportCell FigureCell(const std::optional<double>& value, const std::optional<double>& limit)
{
    ReportCell cell{FigureText(value, SystemDecimalPoint(), limit)};
    if (AboveLimit(value, limit)) {
        // The sign and the bold type keep the mark readable where colour is lost, as on a
        // black-and-white print.
        cell.text = kOverLimitSign + u' ' + cell.text;
        cell.color = OverLimitColor();
        cell.bold = true;
    }
    return cell;
}

void PaintReportTable(ReportPages& pages, const ReportTableContent& table, double fontPoints)
{
    QPainter& p = pages.Painter();
    const QFont font = ReportPages::Font(fontPoints);
    const QFont bold = ReportPages::Font(fontPoints, true);
    std::vector<ReportCell> header;
    for (const ReportColumn& column : table.columns) {
        header.emplace_back(column.caption);
        header.back().bold = true;
        header.back().background = QColor(230, 230, 230);
    }
    const double headerHeight = RowHeight(pages, table, header, font, bold, kPadMm);
    const QColor headerRule(120, 120, 120), rowRule(160, 160, 160);

    p.save();
    // The header asks for room together with the first row, so it does not stand alone at the foot
    // of a page.
    const double firstRow = table.rows.empty() ? 0 : RowHeight(pages, table, table.rows.front(), font, bold, kRowPadMm);
    pages.Ensure(headerHeight + firstRow);
    PaintRow(pages, table, header, font, bold, headerHeight, kPadMm, headerRule);
    for (const std::vector<ReportCell>& row : table.rows) {
        const double height = RowHeight(pages, table, row, font, bold, kRowPadMm);
        // A row is not split between pages: it moves on whole, below a repeated header whose
        // height was measured once.
        if (height > pages.Remaining()) {
            pages.NewPage();
            PaintRow(pages, table, header, font, bold, headerHeight, kPadMm, headerRule);
        }
        PaintRow(pages, table, row, font, bold, height, kRowPadMm, rowRule);
    }
    p.restore();
}

}  // namespace analysis
