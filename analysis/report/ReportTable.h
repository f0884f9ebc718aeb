#pragma once
// A table of the PDF report: a header row of wrapped captions, then the rows, each as
// tall as its most wrapped cell (no text is cut short); the header is repeated at the
// top of each page the table runs onto.
#include "analysis/report/ReportPages.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace analysis {

struct ReportCell {
    ReportCell(QString text = {}) : text(std::move(text)) {}
    QString text;
    QColor color = Qt::black;
    QColor background;  // invalid: none
    bool bold = false;
};

struct ReportColumn {
    ReportColumn(QString caption, double widthMm, Qt::Alignment align = Qt::AlignLeft)
        : caption(std::move(caption)), widthMm(widthMm), align(align)
    {}
    QString caption;
    double widthMm = 20;
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportTableContent {
    std::vector<ReportColumn> columns;
    std::vector<std::vector<ReportCell>> rows;
};

// A figure's cell: over its limit it gets the sign ▲, bold and red, so it reads as
// over on a greyscale print too, with digits enough to show it is over.
ReportCell FigureCell(const std::optional<double>& value, const std::optional<double>& limit);

void PaintReportTable(ReportPages& pages, const ReportTableContent& table, double fontPoints = 7);

}  // namespace analysis
