// The figures of a million rows: from the table's texts to each substance's figures
// and episodes (AnalyseRows), beside a plain pass that only reads every cell's length.
// For reference, `gasarchive-cli stats --json` on the same table as a .tx1 file.
#include "BenchTiming.h"
#include "analysis/Analysis.h"
#include "tablefile/TableFile.h"
#include "tests/support/MeasurementTable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kRows = 1000000;
    MeasurementTableOptions options;
    options.rows = kRows;
    const TableRows rows = MakeMeasurementTable(options);

    Timed plain, figures;
    qsizetype sink = 0;
    std::size_t substances = 0, episodes = 0;
    for (int run = 0; run < 5; ++run) {
        plain.Run([&] {
            for (const TableRow& row : rows)
                sink += row[0].size() + row[1].size() + row[2].size();
        });
        figures.Run([&] {
            const analysis::TableAnalysis result = analysis::AnalyseRows(rows, 1);
            substances = result.substances.size();
            episodes = result.episodes.size();
        });
    }
    const double goal = 500;
    const double ms = Median(figures.wallMs);
    std::printf("analysis: figures and episodes of %d rows (%zu substances, %zu episodes): %.0f ms "
                "(median of 5; processor %.0f ms), goal <= %.0f ms, ratio %.2f\n",
                kRows, substances, episodes, ms, Median(figures.cpuMs), goal, ms / goal);
    // Later runs may get memory back that an earlier one freed; the first has only fresh pages.
    std::printf("analysis: the first of those runs (fresh memory, as in a process of its own): %.0f ms, goal <= %.0f "
                "ms, ratio %.2f\n",
                figures.wallMs.front(), goal, figures.wallMs.front() / goal);
    std::printf("reference, one pass reading every cell's length: %.1f ms (%lld)\n", Median(plain.wallMs),
                (long long)(sink % 10));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("million.tx1"));
    QString error;
    if (!WriteTableFile(path, rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double cliMs = CliMedianMs({QStringLiteral("stats"), path, QStringLiteral("--json")}, 3);
    std::printf("reference, gasarchive-cli stats --json of the same table as a .tx1 file (reading included): %.0f ms\n",
                cliMs);
    return 0;
}
