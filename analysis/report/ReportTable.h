#pragma once
// A table of the PDF report: a header row of wrapped captions, then one line a row;
// the header is repeated at the top of each page the table runs onto.
#include "analysis/report/ReportPages.h"

#include <QColor>
#include <QString>

#include <vector>

namespace analysis {

struct ReportCell {
    ReportCell(QString text = {}) : text(std::move(text)) {}
    QString text;
    QColor color = Qt::black;
    QColor background;  // invalid: none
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

void PaintReportTable(ReportPages& pages, const ReportTableContent& table, double fontPoints = 7);

}  // namespace analysis
