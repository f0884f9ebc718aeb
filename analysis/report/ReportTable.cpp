#include "analysis/report/ReportTable.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace analysis {

namespace {

constexpr double kPadMm = 1.0;

double HeaderHeight(ReportPages& pages, const ReportTableContent& table, const QFont& font)
{
    const QFontMetricsF metrics(font, pages.Painter().device());
    double height = metrics.height();
    for (const ReportColumn& column : table.columns) {
        const QRectF room(0, 0, pages.Mm(column.widthMm - 2 * kPadMm), 1e6);
        height = std::max(height, metrics.boundingRect(room, Qt::TextWordWrap, column.caption).height());
    }
    return height + pages.Mm(2 * kPadMm);
}

void PaintHeader(ReportPages& pages, const ReportTableContent& table, const QFont& font, double height)
{
    QPainter& p = pages.Painter();
    p.setFont(font);
    double x = pages.Column().left();
    for (const ReportColumn& column : table.columns) {
        const QRectF cell(x, pages.Y(), pages.Mm(column.widthMm), height);
        p.fillRect(cell, QColor(230, 230, 230));
        p.setPen(QColor(120, 120, 120));
        p.drawRect(cell);
        p.setPen(Qt::black);
        const double pad = pages.Mm(kPadMm);
        p.drawText(cell.adjusted(pad, pad, -pad, -pad), int(column.align | Qt::AlignVCenter) | Qt::TextWordWrap,
                   column.caption);
        x += cell.width();
    }
    pages.Advance(height);
}

}  // namespace

void PaintReportTable(ReportPages& pages, const ReportTableContent& table, double fontPoints)
{
    QPainter& p = pages.Painter();
    const QFont headerFont = ReportPages::Font(fontPoints, true);
    const QFont font = ReportPages::Font(fontPoints);
    const QFontMetricsF metrics(font, p.device());
    const double headerHeight = HeaderHeight(pages, table, headerFont);
    const double rowHeight = metrics.height() + pages.Mm(2 * kPadMm) * 0.7;

    pages.Ensure(headerHeight + rowHeight);
    PaintHeader(pages, table, headerFont, headerHeight);
    p.save();
    for (const std::vector<ReportCell>& row : table.rows) {
        if (rowHeight > pages.Remaining()) {
            pages.NewPage();
            PaintHeader(pages, table, headerFont, headerHeight);
        }
        p.setFont(font);
        double x = pages.Column().left();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const ReportColumn& column = table.columns[c];
            const QRectF cell(x, pages.Y(), pages.Mm(column.widthMm), rowHeight);
            const ReportCell blank;
            const ReportCell& content = c < row.size() ? row[c] : blank;
            if (content.background.isValid())
                p.fillRect(cell, content.background);
            p.setPen(QColor(160, 160, 160));
            p.drawRect(cell);
            p.setPen(content.color);
            const double pad = pages.Mm(kPadMm);
            const QRectF inside = cell.adjusted(pad, 0, -pad, 0);
            p.drawText(inside, int(column.align | Qt::AlignVCenter),
                       metrics.elidedText(content.text, Qt::ElideRight, inside.width()));
            x += cell.width();
        }
        pages.Advance(rowHeight);
    }
    p.restore();
}

}  // namespace analysis
