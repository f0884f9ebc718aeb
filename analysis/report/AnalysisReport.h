#pragma once
// The analysis report: a vector PDF on A4 in Russian, made to be filed. A heading (the
// instrument, operator, location and task, the period, the shifts, when it was made
// and in which time zone), the limits and units, then for each substance its chart
// over its own data and its shifts' figures, the figures of the whole period, the
// threshold episodes and what the figures mean. The window's "Отчёт…" and
// `gasarchive-cli report` both write it. Painting needs a QGuiApplication (the
// offscreen platform will do).
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/Units.h"
#include "analysis/report/ReportRecord.h"

#include <QDateTime>
#include <QString>

namespace analysis {

struct ReportRequest {
    ReportIdentity instrument;
    ReportFields fields;  // operator, location, task; empty ones are left out
    QString source;       // where the rows came from; empty leaves the line out
    QDateTime made;       // when the report was made, in the zone it is printed with
    RowFilter filter;     // the selection the rows were analysed with, named in the heading
    Limits limits;
    Units units;
    // The substances in the order that gives them their colours, so a report of some
    // of the window's substances draws each in its colour there; empty: as they come.
    QStringList colorOrder;
};

// Writes the report through a temporary file renamed over `path`, so a failed write
// leaves no half a file. On failure *error gets a message for the operator.
[[nodiscard]] bool WriteAnalysisReport(const TableAnalysis& analysis, const ReportRequest& request, const QString& path,
                                       QString* error);

// The time a substance's chart spans: from its first row to the end of its last
// reading's hold, cut to the analysis' period; a single moment is widened to ten
// minutes. False when the substance has no row in the period.
bool SubstancePeriod(const TableAnalysis& analysis, const SubstanceAnalysis& substance, Seconds* from, Seconds* to);

// The period the window's chart shows in full: from the earliest row to the end of the
// latest reading's hold; a single moment is widened to ten minutes.
void ChartPeriod(const TableAnalysis& analysis, Seconds* from, Seconds* to);

// "2026-12-18 05:12 UTC+03:00": a moment with the offset of its zone from UTC.
QString ZonedTimeText(const QDateTime& moment);

}  // namespace analysis
