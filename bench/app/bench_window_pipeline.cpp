// From a full raw-line buffer (8,191 archive lines and "System info") to the last point
// on the window's chart: the decoding pass, the table, the chart pass and the chart.
// Also: sorting the window's table of 1,000,000 rows, and the chart pass after it.
#include "app/ResultsModel.h"
#include "app/TMainForm.h"
#include "chart/view/ChartView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {
QStringList RandomArchiveLines(int count)
{
    QRandomGenerator random(42);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QByteArray record(8, '\0');
        for (char& b : record)
            b = char(random.bounded(256));
        record[7] = char(random.bounded(8) == 0 ? 0x01 : 0x00);
        lines.append(QString::fromLatin1(record.toHex().toUpper()));
    }
    lines.append(QStringLiteral("System info"));
    return lines;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char* argv[])
{
    qputenv("GASARCHIVE_SETTINGS", "/nonexistent/settings.ini");
    QApplication app(argc, argv);
    TMainForm form;
    form.show();
    const QStringList lines = RandomArchiveLines(8191);

    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        form.Table()->SetRowCount(2);
        for (int c = 0; c < 3; ++c)
            form.Table()->SetCell(c, 1, QString());
        form.Chart->Clear();
        form.Memo1 = lines;
        form.Button1->setText(QStringLiteral("Стоп"));
        form.Running = true;
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        form.StartDecoding();
        while (form.Button1->text() != QStringLiteral("Чтение"))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The chart is on screen when it has painted once.
        form.Chart->repaint();
        runs.push_back(timer.nsecsElapsed() / 1e6);
        while (form.WorkersRunning())
            QCoreApplication::processEvents();
    }
    const double ms = Median(runs);
    std::printf("8,191 lines to the last chart point (window): %.1f ms (median of %zu), goal <= 150 ms, ratio %.2f; rows %d, points %d\n",
                ms, runs.size(), ms / 150.0, form.Table()->RowCount() - 1, form.Chart->PointCount());

    if (argc > 1 && std::string_view(argv[1]) == "--pipeline-only")
        return 0;
    // Sort in the window: a million rows, then the chart pass.
    TableRows rows;
    rows.reserve(1000001);
    rows.push_back({QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")});
    QRandomGenerator random(7);
    for (int i = 0; i < 1000000; ++i) {
        const int day = 1 + random.bounded(28), month = 1 + random.bounded(12), year = 2013 + random.bounded(16);
        rows.push_back({QString::asprintf("%02d.%02d.%d %02d:%02d:%02d", day, month, year, random.bounded(24),
                                          random.bounded(60), random.bounded(60)),
                        QString::number(random.bounded(65536) / 10.0), QStringLiteral("ацетон")});
    }
    form.Table()->SetRows(std::move(rows));
    QElapsedTimer timer;
    timer.start();
    form.Button3Click();
    const double sortMs = timer.nsecsElapsed() / 1e6;
    while (form.WorkersRunning())
        QCoreApplication::processEvents();
    const double chartMs = timer.nsecsElapsed() / 1e6;
    std::printf("Sort of 1,000,000 rows in the window: %.0f ms, goal <= 1500 ms, ratio %.2f; with the chart pass after it: %.0f ms\n",
                sortMs, sortMs / 1500.0, chartMs);
    return 0;
}
