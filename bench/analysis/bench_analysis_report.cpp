// The PDF report of a full archive's 8,191 rows: analysis, charts, tables and the
// file, in this process; for reference the same through `gasarchive-cli report`
// (process start, reading the .tx1 file and the offscreen platform included).
#include "BenchTiming.h"
#include "analysis/report/AnalysisReport.h"
#include "tablefile/TableFile.h"
#include "tests/support/MeasurementTable.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

// Fixes the Qt platform and a throwaway settings path, then times analysis plus PDF writing six
// times over one generated table, drops the first run and prints the median against a 1000 ms
// goal. The same rows are then saved as a .tx1 file for the command-line runs, whose time has no
// goal. A report that fails is only noted on stderr and its run still counts; a table that cannot
// be written ends the program with code 1.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("GASARCHIVE_SETTINGS", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QGuiApplication app(argc, argv);

    MeasurementTableOptions options;
    options.rows = 8191;
    const TableRows rows = MakeMeasurementTable(options);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    Timed report;
    std::size_t episodes = 0;
    for (int run = 0; run < 6; ++run)
        report.Run([&] {
            const analysis::TableAnalysis result = analysis::AnalyseRows(rows, 1);
            episodes = result.episodes.size();
            analysis::ReportRequest request;
            request.instrument.name = QStringLiteral("ФГ-1");
            request.made = QDateTime::currentDateTime();
            QString error;
            if (!analysis::WriteAnalysisReport(result, request, pdf, &error))
                std::fprintf(stderr, "%s\n", qPrintable(error));
        });
    // Six runs less this one leave the five that the printed median names; both lists are trimmed
    // so they cover the same runs.
    report.wallMs.erase(report.wallMs.begin());  // the first run loads the fonts
    report.cpuMs.erase(report.cpuMs.begin());
    const double goal = 1000;
    const double ms = Median(report.wallMs);
    // The size is read before the command-line runs below are given the same output path.
    std::printf("analysis report: PDF of %d rows (%zu episodes, %lld bytes): %.0f ms (median of 5; processor %.0f ms), "
                "goal <= %.0f ms, ratio %.2f\n",
                options.rows, episodes, (long long)QFileInfo(pdf).size(), ms, Median(report.cpuMs), goal, ms / goal);

    const QString table = dir.filePath(QStringLiteral("archive.tx1"));
    QString error;
    if (!WriteTableFile(table, rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double cliMs = CliMedianMs({QStringLiteral("report"), table, QStringLiteral("--out"), pdf}, 3);
    std::printf("reference, gasarchive-cli report of the same table as a .tx1 file (whole process): %.0f ms\n", cliMs);
    return 0;
}
