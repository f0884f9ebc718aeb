// The analysis window offscreen: a legend entry a substance that shows and hides it,
// gaps drawn as gaps, zoom and back, the read-out, episodes that zoom the chart and
// select their rows, units and limits kept in settings.ini, shifts beside the figures,
// the report of what is shown, a window that follows its table and never grows wider
// than the screen.
#include "analysis/report/SubstanceColors.h"
#include "analysis/view/AnalysisChart.h"
#include "analysis/view/AnalysisWindow.h"
#include "analysis/view/EpisodesModel.h"
#include "analysis/view/FiguresTable.h"
#include "analysis/view/ShiftsTable.h"
#include "common/ArchiveFacts.h"
#include "common/DateTimeText.h"
#include "common/DecimalNumber.h"
#include "settings/SettingsStore.h"
#include "tests/support/MeasurementTable.h"
#include "tests/support/PdfTools.h"

#include <QDateTimeAxis>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace analysis;

namespace {

class TestAnalysisWindowUnderTest : public AnalysisWindow {
public:
    QString reportFile;                                                           // what the save dialog "chooses"
    QStringList errors;                                                           // what the error box would have shown
    ReportFields offered;                                                         // what the report dialog showed
    ReportFields typed{"Петров П. П.", "Цех 2, участок 5", "Плановый контроль"};  // what the operator typed there

protected:
    QString AskReportFile() override { return reportFile; }
    bool AskReportFields(ReportFields* fields) override
    {
        offered = *fields;
        *fields = typed;
        return true;
    }
    void ShowError(const QString& message) override { errors.append(message); }
};

// Toluene in two sessions with a gap of two hours between them, an episode in the
// first; acetone between; a failure of phenol.
TableRows SmallTable()
{
    TableRows rows{HeaderRow()};
    const auto add = [&](const QString& time, const QString& value, const QString& name) {
        rows.push_back({QStringLiteral("01.03.2024 ") + time, value, name});
    };
    add("10:00:00", "12,5", "толуол");
    add("10:05:00", "25 (Порог 1)", "толуол");
    add("10:07:00", "3", "ацетон");
    add("10:10:00", "45,5 (Порог 2)", "толуол");
    add("10:15:00", "30 (Порог 1)", "толуол");
    add("10:20:00", "10", "толуол");
    add("12:20:00", "11", "толуол");
    add("12:25:00", "13", "толуол");
    add("11:00:00", "Отказ", "фенол");
    return rows;
}

QRect PlotInViewport(AnalysisChart* chart)
{
    return chart->mapFromScene(chart->chart()->mapRectToScene(chart->Frame().area)).boundingRect();
}

// Pixels of the plot drawn in a colour, in the viewport column range [x0, x1): those
// whose difference from the white background points the colour's way (within a few degrees) and is at least
// 40 % of it (antialiased line edges count, other colours do not).
int ColoredPixels(AnalysisChart* chart, const QImage& image, const QColor& color, int x0, int x1)
{
    const QRect plot = PlotInViewport(chart).adjusted(-6, -6, 6, 6);
    const double cr = color.red() - 255, cg = color.green() - 255, cb = color.blue() - 255;
    const double length = std::sqrt(cr * cr + cg * cg + cb * cb);
    int count = 0;
    for (int y = std::max(0, plot.top()); y < std::min(image.height(), plot.bottom()); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double pr = c.red() - 255, pg = c.green() - 255, pb = c.blue() - 255;
            const double along = (pr * cr + pg * cg + pb * cb) / length;
            const double total = std::sqrt(pr * pr + pg * pg + pb * pb);
            if (along >= 0.4 * length && along >= 0.995 * total)
                ++count;
        }
    return count;
}

QImage Grab(AnalysisChart* chart)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return chart->viewport()->grab().toImage();
}

// Where time t lies across the viewport.
int ViewportX(AnalysisChart* chart, Seconds t)
{
    const PlotFrame frame = chart->Frame();
    const QPointF scene = chart->chart()->mapToScene(QPointF(frame.X(double(t)), frame.area.center().y()));
    return chart->mapFromScene(scene).x();
}

QPoint ViewportPoint(AnalysisChart* chart, double t, double value)
{
    const PlotFrame frame = chart->Frame();
    return chart->mapFromScene(chart->chart()->mapToScene(QPointF(frame.X(t), frame.Y(value))));
}

Seconds Time(const QString& text) { return SecondsOf(*ReadTimeBound(text, BoundEnd::Start)); }
Seconds At(const char* hhmm) { return Time(QStringLiteral("2024-03-01 %1").arg(QLatin1String(hhmm))); }

}  // namespace

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void seriesPerSubstance();
    void legendShowsAndHides();
    void gapsAreGaps();
    void zoomAndBack();
    void readout();
    void episodeDoubleClick();
    void limits();
    void limitRefused();
    void shiftsOfTheChosenSubstance();
    void reportOfWhatIsShown();
    void followsItsTable();
    void eightLongNamesFitTheScreen();
    void screenshot();

private:
    QTemporaryDir dir_;
    QString settings_;
};

void TestAnalysisWindow::init()
{
    QVERIFY(dir_.isValid());
    settings_ = dir_.filePath(QStringLiteral("settings.ini"));
    QFile::remove(settings_);
    qputenv("GASARCHIVE_SETTINGS", settings_.toLocal8Bit());
}

void TestAnalysisWindow::seriesPerSubstance()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AnalysisChart* chart = window.Chart();
    QCOMPARE(chart->SubstanceCount(), 3);
    QStringList names;
    for (QAbstractSeries* s : chart->chart()->series())
        names << s->name();
    QCOMPARE(names, (QStringList{"ацетон", "толуол", "фенол"}));
    QCOMPARE(chart->chart()->legend()->markers().size(), 3);
    // A real date-time axis spanning the rows.
    QDateTimeAxis* x = chart->AxisX();
    QVERIFY(x->min() <= QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    QVERIFY(x->max() >= QDateTime(QDate(2024, 3, 1), QTime(12, 35)));
    QVERIFY(x->max() < QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
    // The figures and episodes tables beside it.
    QCOMPARE(window.Figures()->rowCount(), 3);
    QCOMPARE(window.Figures()->item(1, FiguresTable::ReadingsColumn)->text(), QStringLiteral("7"));
    QCOMPARE(window.Episodes()->model()->rowCount(), 1);
}

void TestAnalysisWindow::legendShowsAndHides()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AnalysisChart* chart = window.Chart();
    const QColor toluene = SubstanceColor(1);
    const int left = ViewportX(chart, At("10:00")), right = ViewportX(chart, At("10:20"));
    QVERIFY(ColoredPixels(chart, Grab(chart), toluene, left, right) > 50);

    QLegendMarker* marker = chart->chart()->legend()->markers(chart->Series(1)).value(0);
    QVERIFY(marker);
    Q_EMIT marker->clicked();
    QVERIFY(!chart->SubstanceShown(1));
    QVERIFY(marker->isVisible());  // still there, to be clicked again
    QCOMPARE(ColoredPixels(chart, Grab(chart), toluene, left, right), 0);
    Q_EMIT marker->clicked();
    QVERIFY(chart->SubstanceShown(1));
    QVERIFY(ColoredPixels(chart, Grab(chart), toluene, left, right) > 50);
}

void TestAnalysisWindow::gapsAreGaps()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.resize(1400, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AnalysisChart* chart = window.Chart();
    chart->SetSubstanceShown(0, false);  // acetone would cross the gap's columns
    const QColor toluene = SubstanceColor(1);
    // The last reading before the gap holds ten minutes; then nothing for two hours.
    const QImage image = Grab(chart);
    QVERIFY(ColoredPixels(chart, image, toluene, ViewportX(chart, At("10:21")), ViewportX(chart, At("10:29"))) > 5);
    QCOMPARE(ColoredPixels(chart, image, toluene, ViewportX(chart, At("10:32")), ViewportX(chart, At("12:18"))), 0);
    QVERIFY(ColoredPixels(chart, image, toluene, ViewportX(chart, At("12:21")), ViewportX(chart, At("12:24"))) > 5);
    // Threshold readings carry the table's colours.
    const int t1 = ViewportX(chart, At("10:05"));
    QVERIFY(ColoredPixels(chart, image, QColor(255, 255, 0), t1 - 3, t1 + 4) > 3);
    const int t2 = ViewportX(chart, At("10:10"));
    QVERIFY(ColoredPixels(chart, image, QColor(255, 0, 0), t2 - 3, t2 + 4) > 3);
    // The failure of phenol: an orange mark at 11:00.
    const int failure = ViewportX(chart, At("11:00"));
    QVERIFY(ColoredPixels(chart, image, QColor(255, 128, 0), failure - 4, failure + 5) > 3);
}

void TestAnalysisWindow::zoomAndBack()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AnalysisChart* chart = window.Chart();
    const AnalysisChart::Range all = chart->Shown();
    const QPoint from = ViewportPoint(chart, double(At("10:00")), 40);
    const QPoint to = ViewportPoint(chart, double(At("10:30")), 5);
    QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(chart->viewport(), to);
    QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, to);
    QVERIFY(chart->IsZoomed());
    const AnalysisChart::Range zoomed = chart->Shown();
    QVERIFY(zoomed.from <= At("10:00") && zoomed.from > At("09:30"));
    QVERIFY(zoomed.to >= At("10:30") && zoomed.to <= At("11:00"));
    QVERIFY(zoomed.high < all.high);
    // A second zoom, then back twice: right-click goes back one step.
    chart->ZoomToTime(At("10:05"), At("10:10"));
    QTest::mouseClick(chart->viewport(), Qt::RightButton, {}, ViewportPoint(chart, double(At("10:07")), 10));
    QCOMPARE(chart->Shown().from, zoomed.from);
    QTest::mouseClick(chart->viewport(), Qt::RightButton, {}, ViewportPoint(chart, double(At("10:07")), 10));
    QVERIFY(!chart->IsZoomed());
    QCOMPARE(chart->Shown().from, all.from);
    // Escape shows everything at once.
    chart->ZoomToTime(At("10:05"), At("10:10"));
    chart->ZoomToTime(At("10:06"), At("10:08"));
    QTest::keyClick(chart, Qt::Key_Escape);
    QVERIFY(!chart->IsZoomed());
}

void TestAnalysisWindow::readout()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AnalysisChart* chart = window.Chart();
    const QString text = chart->ReadoutAt(ViewportPoint(chart, double(At("10:12:30")), 20));
    QVERIFY2(text.startsWith(QStringLiteral("01.03.2024 10:12:")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("толуол: 45") + SystemDecimalPoint() + QStringLiteral("5")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("ацетон: 3")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("фенол: нет данных")), qPrintable(text));
    QVERIFY(chart->ReadoutAt(QPointF(1, 1)).isEmpty());  // outside the plot
    // Moving the mouse puts it under the chart.
    QTest::mouseMove(chart->viewport(), ViewportPoint(chart, double(At("10:12:30")), 20));
    QTRY_VERIFY(window.Readout()->text().contains(QStringLiteral("толуол")));
}

void TestAnalysisWindow::episodeDoubleClick()
{
    TestAnalysisWindowUnderTest window;
    const TableRows rows = SmallTable();
    window.SetRows(rows);
    QList<int> selected;
    window.SetRowSelector([&](const QList<int>& r) {
        selected = r;
        return true;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* episodes = window.Episodes();
    QCOMPARE(episodes->model()->rowCount(), 1);
    // To the end of the last marked reading's hold: 10:05 to 10:20.
    QCOMPARE(episodes->model()->index(0, EpisodesModel::DurationColumn).data().toString(), QStringLiteral("15 мин"));
    const QRect cell = episodes->visualRect(episodes->model()->index(0, 0));
    QTest::mouseClick(episodes->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(episodes->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(selected, (QList<int>{2, 4, 5}));  // the table rows of the three marked readings
    AnalysisChart* chart = window.Chart();
    QVERIFY(chart->IsZoomed());
    QVERIFY(chart->Shown().from <= At("10:05") && chart->Shown().from >= At("09:50"));
    QVERIFY(chart->Shown().to >= At("10:20") && chart->Shown().to <= At("10:45"));

    // A selector that finds the table changed says so in the window.
    window.SetRowSelector([](const QList<int>&) { return false; });
    window.ShowEpisode(0);
    QVERIFY(window.Status()->text().contains(QStringLiteral("таблица изменилась")));
}

void TestAnalysisWindow::limits()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    FiguresTable* figures = window.Figures();
    QTableWidgetItem* max = figures->item(1, FiguresTable::MaxColumn);
    QTableWidgetItem* mean = figures->item(1, FiguresTable::MeanColumn);
    QTableWidgetItem* twa8 = figures->item(1, FiguresTable::Twa8Column);
    QCOMPARE(max->foreground().color(), QBrush().color());
    const auto stored = [&](const char* section) {
        return SettingsStore(settings_).ReadString(QString::fromLatin1(section), QStringLiteral("толуол"), {});
    };

    // Typed into the table as the operator would: with the comma. The ceiling is
    // compared with the highest reading alone.
    figures->item(1, FiguresTable::CeilingColumn)->setText(QStringLiteral("40,5"));
    QVERIFY(window.errors.isEmpty());
    QCOMPARE(stored("Limits"), QStringLiteral(";;40.5"));
    QCOMPARE(max->foreground().color(), OverLimitColor());  // 45.5 is above
    QVERIFY2(max->text().startsWith(kOverLimitSign), qPrintable(max->text()));
    QVERIFY(max->font().bold());
    QVERIFY(mean->foreground().color() != OverLimitColor());
    QVERIFY(twa8->foreground().color() != OverLimitColor());
    QCOMPARE(figures->item(1, FiguresTable::CeilingColumn)->text(),
             QStringLiteral("40") + SystemDecimalPoint() + QStringLiteral("5"));
    // The 8-hour limit beside it, and the unit.
    figures->item(1, FiguresTable::Twa8LimitColumn)->setText(QStringLiteral("1"));
    QCOMPARE(stored("Limits"), QStringLiteral("1;;40.5"));
    QCOMPARE(twa8->foreground().color(), OverLimitColor());
    figures->item(1, FiguresTable::UnitColumn)->setText(QStringLiteral(" ppm "));
    QCOMPARE(stored("Units"), QStringLiteral("ppm"));

    // A new window reads them back.
    TestAnalysisWindowUnderTest again;
    again.SetRows(SmallTable());
    const SubstanceLimits read = LimitsOf(again.CurrentLimits(), QStringLiteral("толуол"));
    QCOMPARE(read.ceiling, std::optional<double>(40.5));
    QCOMPARE(read.twa8, std::optional<double>(1));
    QVERIFY(!read.stel15);
    QCOMPARE(UnitOf(again.CurrentUnits(), QStringLiteral("толуол")), QStringLiteral("ppm"));
    QCOMPARE(again.Figures()->item(1, FiguresTable::MaxColumn)->foreground().color(), OverLimitColor());
    QCOMPARE(again.Figures()->item(1, FiguresTable::UnitColumn)->text(), QStringLiteral("ppm"));

    // Not a number: refused, nothing written.
    QVERIFY(!window.EnterLimit(1, LimitKind::Stel15, QStringLiteral("сорок")));
    QCOMPARE(window.errors.size(), 1);
    QCOMPARE(stored("Limits"), QStringLiteral("1;;40.5"));
    // Emptied: no limit any more.
    QVERIFY(window.EnterLimit(1, LimitKind::Ceiling, QString()));
    QVERIFY(window.EnterLimit(1, LimitKind::Twa8, QString()));
    QCOMPARE(max->foreground().color(), QBrush().color());
    QVERIFY(!max->text().startsWith(kOverLimitSign));
    const SubstanceLimits none = LimitsOf(window.CurrentLimits(), QStringLiteral("толуол"));
    QVERIFY(!none.twa8 && !none.stel15 && !none.ceiling);
    QVERIFY(stored("Limits").isEmpty());
}

void TestAnalysisWindow::limitRefused()
{
    // settings.ini where it cannot be written: its folder is a file.
    QFile blocker(dir_.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("GASARCHIVE_SETTINGS", dir_.filePath(QStringLiteral("not-a-folder/settings.ini")).toLocal8Bit());
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.Figures()->item(1, FiguresTable::Twa8LimitColumn)->setText(QStringLiteral("10"));
    QCOMPARE(window.errors.size(), 1);
    QVERIFY2(window.errors.first().startsWith(QStringLiteral("Unable to write to")), qPrintable(window.errors.first()));
    QVERIFY(!LimitsOf(window.CurrentLimits(), QStringLiteral("толуол")).twa8);
    QVERIFY(window.Figures()->item(1, FiguresTable::Twa8LimitColumn)->text().isEmpty());
}

void TestAnalysisWindow::shiftsOfTheChosenSubstance()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    // The first substance at first; choosing another row of the figures shows its shifts.
    QCOMPARE(window.Shifts()->rowCount(), 1);
    window.Figures()->setCurrentCell(1, FiguresTable::NameColumn);
    ShiftsTable* shifts = window.Shifts();
    QCOMPARE(shifts->rowCount(), 1);  // one day
    QCOMPARE(shifts->item(0, ShiftsTable::ShiftColumn)->text(), QStringLiteral("01.03.2024"));
    QCOMPARE(shifts->item(0, ShiftsTable::ReadingsColumn)->text(), QStringLiteral("7"));
    // A 15-minute limit below the shift's highest 15 minutes marks it there too.
    QVERIFY(window.EnterLimit(1, LimitKind::Stel15, QStringLiteral("5")));
    QTableWidgetItem* stel15 = window.Shifts()->item(0, ShiftsTable::Stel15Column);
    QCOMPARE(stel15->foreground().color(), OverLimitColor());
    QVERIFY(stel15->text().startsWith(kOverLimitSign));
}

void TestAnalysisWindow::reportOfWhatIsShown()
{
    TestAnalysisWindowUnderTest window;
    window.SetRows(SmallTable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Everything, through the button; ".pdf" is added to the name chosen.
    window.reportFile = dir_.filePath(QStringLiteral("all"));
    window.ReportButton()->click();
    QVERIFY2(window.errors.isEmpty(), qPrintable(window.errors.join(u'\n')));
    const QString all = PdfText(window.reportFile + QStringLiteral(".pdf"));
    for (const char* name : {"ацетон", "толуол", "фенол"})
        QVERIFY2(all.contains(QString::fromUtf8(name)), name);
    // The dialog's fields are in the report and remembered for the next one.
    QVERIFY(window.offered.operatorName.isEmpty());
    for (const QString& field :
         {QStringLiteral("Оператор: Петров П. П."), QStringLiteral("Место измерений: Цех 2, участок 5"),
          QStringLiteral("Задание: Плановый контроль")})
        QVERIFY2(all.contains(field), qPrintable(field));
    QCOMPARE(SettingsStore(settings_).ReadString(QStringLiteral("Report"), QStringLiteral("Location"), {}),
             QStringLiteral("Цех 2, участок 5"));
    window.reportFile = dir_.filePath(QStringLiteral("again.pdf"));
    window.ReportButton()->click();
    QCOMPARE(window.offered.task, QStringLiteral("Плановый контроль"));

    // Acetone hidden and the chart zoomed: only what is shown, over the period shown.
    window.Chart()->SetSubstanceShown(0, false);
    window.Chart()->ZoomToTime(At("10:00"), At("10:30"));
    const QString path = dir_.filePath(QStringLiteral("shown.pdf"));
    QString error;
    QVERIFY2(window.WriteReport(path, {}, &error), qPrintable(error));
    const QString shown = PdfText(path);
    QVERIFY(shown.contains(QStringLiteral("толуол")));
    QVERIFY(!shown.contains(QStringLiteral("ацетон")));
    QVERIFY2(shown.contains(QStringLiteral("Отбор строк: с 01.03.2024 10:00:00")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("12:25:00")));  // toluene's last reading is outside
}

void TestAnalysisWindow::followsItsTable()
{
    auto table = std::make_shared<const TableRows>(SmallTable());
    TestAnalysisWindowUnderTest window;
    window.SetRowSource([&] { return table; });
    window.SetRows(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.IsCurrent());
    QVERIFY(!window.OutOfDateBar()->isVisible());

    // The table changes (a new Open): the window says so and writes no report of the old rows.
    TableRows changed = SmallTable();
    changed.push_back({QStringLiteral("01.03.2024 13:00:00"), QStringLiteral("5"), QStringLiteral("бензол")});
    table = std::make_shared<const TableRows>(changed);
    window.TableChanged();
    QVERIFY(!window.IsCurrent());
    QVERIFY(window.OutOfDateBar()->isVisible());
    QVERIFY(!window.ReportButton()->isEnabled());
    window.reportFile = dir_.filePath(QStringLiteral("stale.pdf"));
    window.ReportClick();
    QCOMPARE(window.errors.size(), 1);
    QVERIFY(!QFile::exists(window.reportFile));

    // One click analyses the table as it is now.
    window.RefreshButton()->click();
    QVERIFY(window.IsCurrent());
    QVERIFY(!window.OutOfDateBar()->isVisible());
    QVERIFY(window.ReportButton()->isEnabled());
    QCOMPARE(window.Result().substances.size(), std::size_t(4));
    QCOMPARE(window.Result().substances.front().rows.name, QStringLiteral("ацетон"));
}

void TestAnalysisWindow::eightLongNamesFitTheScreen()
{
    TableRows rows{HeaderRow()};
    for (int s = 0; s < 8; ++s)
        for (int m = 0; m < 30; ++m)
            rows.push_back({QStringLiteral("01.03.2024 10:%1:00").arg(m, 2, 10, QLatin1Char('0')),
                            QString::number(10 + s + m % 7),
                            QStringLiteral("вещество с очень длинным названием номер %1 (смесь изомеров)").arg(s)});
    TestAnalysisWindowUnderTest window;
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.SetRows(rows);
    const int screen = window.screen()->availableGeometry().width();
    // The read-out names every substance and what it holds: it wraps, the window keeps its width.
    // (What a mouse move over the plot shows, put under the chart as the move would.)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    Q_EMIT window.Chart()->ReadoutChanged(
        window.Chart()->ReadoutAt(ViewportPoint(window.Chart(), double(At("10:10")), 12)));
    QVERIFY(window.Readout()->text().contains(QStringLiteral("номер 7")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY2(window.minimumSizeHint().width() <= screen, qPrintable(QString::number(window.minimumSizeHint().width())));
    QVERIFY2(window.frameGeometry().width() <= screen, qPrintable(QString::number(window.frameGeometry().width())));
    QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
    // Each substance its own colour.
    QSet<QRgb> colours;
    for (int i = 0; i < 8; ++i)
        colours.insert(window.Chart()->Series(i)->pen().color().rgb());
    QCOMPARE(colours.size(), 8);
}

// Runs only when GA_SCREENSHOT names the file to write.
void TestAnalysisWindow::screenshot()
{
    if (!qEnvironmentVariableIsSet("GA_SCREENSHOT"))
        QSKIP("GA_SCREENSHOT not set");
    MeasurementTableOptions options;
    options.rows = 1500;
    options.seed = 4;
    TestAnalysisWindowUnderTest window;
    window.SetRows(MakeMeasurementTable(options));
    window.resize(1280, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.EnterLimit(1, LimitKind::Twa8, QStringLiteral("35"));
    window.Chart()->ZoomToTime(Time(QStringLiteral("2024-03-04 08:00")), Time(QStringLiteral("2024-03-05 08:00")));
    window.Episodes()->selectRow(2);
    QTest::mouseMove(window.Chart()->viewport(),
                     ViewportPoint(window.Chart(), double(Time(QStringLiteral("2024-03-04 12:30"))), 20));
    QTest::qWait(200);
    QVERIFY(window.grab().save(QString::fromLocal8Bit(qgetenv("GA_SCREENSHOT"))));
}

QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
