#pragma once
// The analysis report: a vector PDF on A4 in Russian. A heading (instrument, period,
// when it was made), each substance's chart on a date-time axis, the figures and the
// threshold episodes. The window's "Отчёт…" and `gasarchive-cli report` both write it.
// Painting needs a QGuiApplication (the offscreen platform will do).
#include "analysis/Analysis.h"
#include "analysis/Limits.h"

#include <QDateTime>
#include <QString>

namespace analysis {

struct ReportRequest {
    QString instrument;  // the device-type label of settings.ini
    QString source;      // where the rows came from; empty leaves the line out
    QDateTime made;      // when the report was made
    RowFilter filter;    // the selection the rows were analysed with, named in the heading
    Limits limits;
    // The substances in the order that gives them their colours, so a report of some
    // of the window's substances draws each in its colour there; empty: as they come.
    QStringList colorOrder;
};

// Writes the report through a temporary file renamed over `path`, so a failed write
// leaves no half a file. On failure *error gets a message for the operator.
[[nodiscard]] bool WriteAnalysisReport(const TableAnalysis& analysis, const ReportRequest& request, const QString& path,
                                       QString* error);

// The period the charts share: from the earliest row to the end of the latest
// reading's hold; a single moment is widened to ten minutes.
void ChartPeriod(const TableAnalysis& analysis, Seconds* from, Seconds* to);

}  // namespace analysis
