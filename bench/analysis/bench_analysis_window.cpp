// The analysis window for a full archive's 8,191 rows: made, given the rows (analysis,
// chart, tables), shown and drawn once (an offscreen grab), beside the same for an
// empty table.
#include "BenchTiming.h"
#include "analysis/view/AnalysisWindow.h"
#include "tests/support/MeasurementTable.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

double OpenAndDraw(const TableRows& rows, double* cpuMs)
{
    Timed t;
    t.Run([&] {
        analysis::AnalysisWindow window;
        window.SetRows(rows);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "the window did not show\n");
        (void)window.grab();
    });
    *cpuMs = t.cpuMs.front();
    return t.wallMs.front();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("GASARCHIVE_SETTINGS", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);

    MeasurementTableOptions options;
    options.rows = 8191;
    const TableRows rows = MakeMeasurementTable(options);
    const TableRows empty{HeaderRow()};
    double cpu = 0;
    OpenAndDraw(rows, &cpu);  // fonts and styles load once per process
    std::vector<double> full, fullCpu, none;
    for (int run = 0; run < 7; ++run) {
        full.push_back(OpenAndDraw(rows, &cpu));
        fullCpu.push_back(cpu);
        none.push_back(OpenAndDraw(empty, &cpu));
    }
    const double goal = 300;
    const double ms = Median(full);
    std::printf("analysis window: open and draw %d rows: %.0f ms (median of 7; processor %.0f ms), goal <= %.0f ms, "
                "ratio %.2f\n",
                options.rows, ms, Median(fullCpu), goal, ms / goal);
    std::printf("reference, the same for an empty table: %.0f ms\n", Median(none));
    return 0;
}
