// gasarchive-cli report read back with poppler's tools: A4 pages (pdfinfo), the
// heading, the record (instrument, operator, location, task, time zone), units and
// limits with their kinds, names, figures and episodes as text (pdftotext), every word
// inside the margins (pdftotext -bbox), vector only, no picture (pdfimages), and the
// over-limit colour in the page streams (Python's zlib).
#include "CliRun.h"
#include "ReferenceFigures.h"
#include "common/ArchiveFacts.h"
#include "tests/support/MeasurementTable.h"
#include "tests/support/PdfTools.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Whether the report's streams set the over-limit colour; every stream must be read
// whole, or the answer would be "no" for the wrong reason.
#define HAS_OVER_LIMIT_COLOUR(path, expected)                                                                          \
    do {                                                                                                               \
        const QStringList colours = PdfColours(path);                                                                  \
        QVERIFY2(colours.filter(QStringLiteral("unreadable")).isEmpty(), qPrintable(colours.join(u' ')));              \
        QCOMPARE(colours.contains(kOverLimit), expected);                                                              \
    } while (false)

// Formats in UTC, so neither the machine's time zone nor a daylight-saving change shifts the hours
// between the table's rows and the text looked for in the PDF.
QString Ddmmyyyy(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Red, green and blue with two decimals; contains() compares the whole string, so "0.8 0 0" would
// not match. The macro above can name it before this line because a macro is expanded only where
// it is used.
const QString kOverLimit = QStringLiteral("0.80 0.00 0.00");

}  // namespace

// Every test writes a table into dir_, runs the program on it and looks at the exit code, the
// messages or the PDF. The folder and its settings.ini are shared, so settings outlive a test: one
// that depends on them calls UseSettings() first, while errors() and reportProgramMissing() run
// with whatever stands there.
class TestAnalysisReport : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Handed to every program the tests start. A test that needs another variable changes a copy,
    // as englishLevelsWhole() does, so that the tests after it are not affected.
    QProcessEnvironment env_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Replaces the whole settings.ini, so a section left out of the text is gone for the next run;
    // an empty text clears the limits, units and record fields of earlier tests.
    void UseSettings(const QString& text)
    {
        // One byte a character, Cyrillic included; text outside this code page cannot be put into
        // the settings here.
        QStringEncoder encoder("windows-1251");
        QVERIFY(WriteBytes(Path("settings.ini"), encoder(text)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() keeps Qt Test from running the other tests, which would all
        // need this folder.
        QVERIFY(dir_.isValid());
        env_ = QProcessEnvironment::systemEnvironment();
        // Names the file before it exists; weekReport() is the first to write it.
        env_.insert(QStringLiteral("GASARCHIVE_SETTINGS"), Path("settings.ini"));
        // As under cron or su: no login session's runtime folder, and nothing to say about it.
        env_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }

    // The expected figures come from reference::Calculate() over the same rows that go into the
    // file, so the report is held against a second calculation and not against numbers typed in
    // here.
    void weekReport()
    {
        // There is no [Limits] section, which the colour check at the end of the test relies on.
        UseSettings(QStringLiteral("[type]\r\nulo=ФГ-1\r\n"));
        MeasurementTableOptions week;
        week.days = 7;
        week.rows = 100000;
        const TableRows rows = MakeMeasurementTable(week);
        QVERIFY(WriteBytes(Path("week.tx1"), Tx1Bytes(rows)));
        const QString pdf = Path("week.pdf");
        const CliResult r = RunCli({"report", Path("week.tx1"), "--out", pdf}, env_);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Exit code 0 is not enough: a warning, such as one about the missing XDG_RUNTIME_DIR,
        // would fail here.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

        const QString info = PdfTool(QStringLiteral("pdfinfo"), {pdf});
        // A4 is 210 x 297 mm, at 72 points to 25.4 mm 595.28 x 841.89 points; the pattern takes
        // either whole number next to these, with or without decimals.
        QVERIFY2(QRegularExpression(QStringLiteral("Page size:\\s+59[56](\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))
                     .match(info)
                     .hasMatch(),
                 qPrintable(info));
        // Without a match captured(1) is empty and toInt() gives 0, so the next check fails and
        // prints what pdfinfo said. The count is used again for the page footers below.
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY2(pages >= 2, qPrintable(info));
        // Vector only: no picture in any page.
        const QStringList images =
            PdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
        // A picture would add a third line, and empty output would give 0, so neither passes.
        QCOMPARE(images.size(), 2);  // the column captions and the rule under them

        const QString text = PdfText(pdf);
        const reference::Result ref = reference::Calculate(rows);
        // The report's period covers all substances together: the earliest first reading and the
        // latest last one. The start values give way to the first substance that has readings; one
        // without any is passed over, as its optionals must not be dereferenced.
        qint64 first = std::numeric_limits<qint64>::max(), last = 0;
        for (const reference::Figures& f : ref.figures) {
            if (f.first)
                first = std::min(first, *f.first), last = std::max(last, *f.last);
        }
        // One arg() call fills every %1, so with 12 pages the last footer reads "Страница 12 из
        // 12". Of the time of writing only the date is compared, since the clock has moved on
        // since the report was made.
        for (const QString& expected :
             {QStringLiteral("Отчёт об измерениях"), QStringLiteral("Прибор: ФГ-1"),
              QStringLiteral("Источник: week.tx1"),
              QStringLiteral("Период: %1 — %2").arg(Ddmmyyyy(first), Ddmmyyyy(last)),
              QStringLiteral("Отчёт составлен: ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
              QStringLiteral("Показатели"), QStringLiteral("Эпизоды превышения порогов"), QStringLiteral("Порог 2"),
              QStringLiteral("Страница 1 из %1").arg(pages), QStringLiteral("Страница %1 из %1").arg(pages)})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Each substance's counts stand on its line of the figures table.
        for (auto it = ref.figures.cbegin(); it != ref.figures.cend(); ++it) {
            const reference::Figures& f = it.value();
            // Each arg() fills the lowest number left, so the order of the calls is the order of
            // the columns. The time is escaped because its dots would otherwise match any
            // character.
            const QRegularExpression line(QStringLiteral("%1\\s+%2\\s+%3\\s+%4\\s+%5\\s+%6\\s+%7")
                                              .arg(it.key())
                                              .arg(f.readings)
                                              .arg(f.failures)
                                              .arg(f.t1)
                                              .arg(f.t2)
                                              .arg(f.episodes)
                                              .arg(QRegularExpression::escape(Ddmmyyyy(*f.first))));
            QVERIFY2(line.match(text).hasMatch(), qPrintable(it.key()));
        }
        // The episodes table, in order.
        QVERIFY(!ref.episodes.empty());
        // front() on an empty list is undefined, hence the check before it.
        const reference::Episode& e = ref.episodes.front();
        QVERIFY2(QRegularExpression(QStringLiteral("1\\s+%1\\s+Порог %2\\s+%3\\s+%4")
                                        .arg(e.substance)
                                        .arg(e.level)
                                        .arg(QRegularExpression::escape(Ddmmyyyy(e.start)),
                                             QRegularExpression::escape(Ddmmyyyy(e.end))))
                     .match(text)
                     .hasMatch(),
                 "first episode");
        // The last episode's number must equal the count of episodes, which shows that none is
        // left out or added. The \b keeps an expected 12 from matching the end of 112.
        const reference::Episode& z = ref.episodes.back();
        QVERIFY2(QRegularExpression(QStringLiteral("\\b%1\\s+%2\\s+Порог %3\\s+%4")
                                        .arg(ref.episodes.size())
                                        .arg(z.substance)
                                        .arg(z.level)
                                        .arg(QRegularExpression::escape(Ddmmyyyy(z.start))))
                     .match(text)
                     .hasMatch(),
                 "last episode");
        HAS_OVER_LIMIT_COLOUR(pdf, false);  // no limits, nothing red
    }

    // Each limit is compared with the figures of its own kind; a single number is the
    // 8-hour limit alone.
    void limitsOfTheirKind()
    {
        // The three places between semicolons are the 8-hour, the 15-minute and the ceiling limit.
        // So ";2;10" sets no 8-hour limit, 2 for 15 minutes and 10 as ceiling, and comes out as "—
        // 2 10" in the table. A decimal comma is read as well.
        UseSettings(
            QStringLiteral("[Limits]\r\nтолуол=15,5\r\nацетон=;2;10\r\n[Units]\r\nтолуол=ppm\r\nацетон=мг/м3\r\n"));
        // Toluene holds 12.5 for 5 minutes and then 20 for 10, the hold of a last reading: 62.5 +
        // 200 = 262.5, over 480 minutes 0.55. Acetone's 4 stays under its ceiling of 10, so its
        // 15-minute figure is the one thing over a limit.
        const TableRows rows{HeaderRow(),
                             {"01.03.2024 10:00:00", "12,5", "толуол"},
                             {"01.03.2024 10:05:00", "20 (Порог 1)", "толуол"},
                             {"01.03.2024 10:06:00", "4", "ацетон"}};
        QVERIFY(WriteBytes(Path("limits.tx1"), Tx1Bytes(rows)));
        const CliResult r = RunCli({"report", Path("limits.tx1"), "--out", Path("limits.pdf")}, env_);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = PdfText(Path("limits.pdf"));
        // The limits and units table, and the limits on the charts with kind and unit.
        for (const QString& expected :
             {QStringLiteral("толуол\\s+ppm\\s+15[.,]5\\s+—\\s+—"), QStringLiteral("ацетон\\s+мг/м3\\s+—\\s+2\\s+10"),
              QStringLiteral("предел 8 ч \\(СВ\\) 15[.,]5\\s+ppm"), QStringLiteral("предел 15 мин 2\\s+мг/м3"),
              QStringLiteral("толуол, ppm"), QStringLiteral("ацетон, мг/м3")})
            QVERIFY2(QRegularExpression(expected).match(text).hasMatch(), qPrintable(expected + u'\n' + text));
        // Acetone's 15 minutes (4 for 10 minutes: 2.67) are over its 15-minute limit;
        // toluene's highest reading (20) is over 15.5, but that is its 8-hour limit,
        // and its 8-hour figure (0.55) is not.
        QVERIFY2(QRegularExpression(QStringLiteral("▲\\s*2[.,]67")).match(text).hasMatch(), qPrintable(text));
        // An exact count, so a sign wrongly put beside toluene's 20 or acetone's 4 would fail it.
        QCOMPARE(text.count(QStringLiteral("▲")), 3);  // the shift, the period, the definitions
        HAS_OVER_LIMIT_COLOUR(Path("limits.pdf"), true);

        // Under the limits nothing is red.
        UseSettings(QStringLiteral("[Limits]\r\nтолуол=50\r\nацетон=;3\r\n"));
        // Writes over the first report, at the same path. Now 0.55 is under 50 and 2.67 under 3.
        QCOMPARE(RunCli({"report", Path("limits.tx1"), "--out", Path("limits.pdf")}, env_).exitCode, 0);
        HAS_OVER_LIMIT_COLOUR(Path("limits.pdf"), false);
        // The sign is looked for together with a blank after it; a ▲ followed directly by another
        // character would not count.
        QVERIFY(!PdfText(Path("limits.pdf")).contains(QStringLiteral("▲ ")));
    }

    // What makes the report a record, and long names that wrap inside the margins.
    void recordWithinTheMargins()
    {
        const QString instrument =
            QStringLiteral("Газоанализатор переносной с очень длинным названием для проверки переноса");
        // Location is set here and on the command line, and the report must show the latter ("Цех
        // 7"); the operator is given here alone and must come from the settings.
        UseSettings(QStringLiteral("[type]\r\nulo=%1\r\n[Report]\r\nOperator=Сидоров С. С.\r\nLocation=Склад\r\n")
                        .arg(instrument));
        // Underscores leave no blank to break a line at, and the two names differ only in their
        // last word, so a name cut short would lose what tells them apart.
        const QString shared = QStringLiteral("смесь_углеводородов_предельных_C1_C5_в_пересчёте_на_метан_");
        const QString names[] = {shared + QStringLiteral("первая"), shared + QStringLiteral("вторая"),
                                 QStringLiteral("толуол")};
        TableRows rows{HeaderRow()};
        // The values run 5, 6, 7, 8 and carry no threshold mark, so the episode added after the
        // loop is the only one.
        for (int m = 0; m < 40; ++m)
            for (const QString& name : names)
                rows.push_back({QStringLiteral("01.03.2024 10:%1:00").arg(m, 2, 10, QLatin1Char('0')),
                                QString::number(5 + m % 4), name});
        // A one-reading episode: its reading holds until the next row, two minutes on.
        rows.push_back({"01.03.2024 11:00:00", "30 (Порог 1)", "толуол"});
        // Without this row the reading at 11:00 would be the last and hold ten minutes, as
        // acetone's does in limitsOfTheirKind().
        rows.push_back({"01.03.2024 11:02:00", "3", "толуол"});
        QVERIFY(WriteBytes(Path("record.tx1"), Tx1Bytes(rows)));
        const QString pdf = Path("record.pdf");
        // The options are given in both forms, "--location" with its value apart and "--task="
        // with it attached.
        const CliResult r = RunCli({"report", Path("record.tx1"), "--out", pdf, "--location", "Цех 7, участок сварки",
                                    "--task=Проверка вытяжной вентиляции"},
                                   env_);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const int pages = PdfPages(pdf);
        QVERIFY(pages >= 1);

        const QString text = PdfText(pdf);
        for (const QString& expected :
             {QStringLiteral("Оператор: Сидоров С. С."), QStringLiteral("Место измерений: Цех 7, участок сварки"),
              QStringLiteral("Задание: Проверка вытяжной вентиляции"), QStringLiteral("Поверка (калибровка)"),
              QStringLiteral("по часам прибора"), QStringLiteral("Смены: календарные сутки"),
              QStringLiteral("Страница %1 из %1").arg(pages)})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The offset needs a sign, hours and minutes, so a machine on UTC has to print
        // "UTC+00:00".
        QVERIFY2(QRegularExpression(
                     QStringLiteral("Отчёт составлен: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC[+-]\\d\\d:\\d\\d"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        // The end column holds the time of the last marked reading, not the end of its hold: start
        // and end are equal while the duration is 2 minutes.
        QVERIFY2(
            QRegularExpression(QStringLiteral("Порог 1\\s+01\\.03\\.2024 11:00:00\\s+01\\.03\\.2024 11:00:00\\s+2 мин"))
                .match(text)
                .hasMatch(),
            qPrintable(text));
        // Wrapped, not cut: the whole instrument and each whole name are there.
        QString joined = PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Wrapping puts line breaks inside a name; with all white space gone its pieces join
        // again. The instrument, which has blanks of its own, is stripped the same way before it
        // is compared.
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(joined.contains(QStringLiteral("Прибор:") + QString(instrument).remove(u' ')), qPrintable(joined));
        for (const QString& name : names)
            QVERIFY2(joined.count(name) >= 3, qPrintable(name));  // limits, section, figures

        // Every word inside the page's margins (15 mm, with a hair for rounding).
        const QList<PdfWord> words = PdfWords(pdf);
        // With no words the loop below would check nothing and pass.
        QVERIFY(words.size() > 100);
        // 15 mm are 42.52 points, less 0.5 gives 42.02; on a page 595.28 wide a word must end by
        // 553.26. Only the side margins are checked.
        const double margin = 15 / 25.4 * 72 - 0.5;
        for (const PdfWord& w : words)
            QVERIFY2(w.xMin >= margin && w.xMax <= w.pageWidth - margin,
                     qPrintable(QStringLiteral("page %1: «%2» %3…%4").arg(w.page).arg(w.text).arg(w.xMin).arg(w.xMax)));
    }

    // In English the episodes table shows each level whole, not cut to fit.
    void englishLevelsWhole()
    {
        UseSettings(QString());
        // The unmarked reading of 4 keeps the episodes apart: marked readings in a row form one
        // episode even when their levels differ.
        const TableRows rows{HeaderRow(),
                             {"01.03.2024 10:00:00", "20 (Порог 1)", "сероводород"},
                             {"01.03.2024 10:01:00", "4", "сероводород"},
                             {"01.03.2024 10:02:00", "30 (Порог 2)", "сероводород"}};
        QVERIFY(WriteBytes(Path("levels.tx1"), Tx1Bytes(rows)));
        QProcessEnvironment english = env_;
        english.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        const CliResult r = RunCli({"report", Path("levels.tx1"), "--out", Path("levels.pdf")}, english);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = PdfText(Path("levels.pdf"));
        // Shows that LANGUAGE took effect before the level names are looked for.
        QVERIFY2(text.contains(QStringLiteral("Threshold episodes")), qPrintable(text));
        for (const QString& episode : {QStringLiteral("1\\s+сероводород\\s+Threshold 1\\s+01\\.03\\.2024 10:00:00"),
                                       QStringLiteral("2\\s+сероводород\\s+Threshold 2\\s+01\\.03\\.2024 10:02:00")})
            QVERIFY2(QRegularExpression(episode).match(text).hasMatch(), qPrintable(text));
        // U+2026 is the ellipsis that marks shortened text; none may stand anywhere in the report.
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    }

    void filtersAndEmptyTables()
    {
        UseSettings(QString());
        const TableRows rows{
            HeaderRow(), {"01.03.2024 10:00:00", "12,5", "толуол"}, {"02.03.2024 10:06:00", "4", "ацетон"}};
        QVERIFY(WriteBytes(Path("two.tx1"), Tx1Bytes(rows)));
        // Either filter alone would drop acetone, by its name or by its date. A bare day as "--to"
        // reaches to its last second, which the line naming the filters must show.
        QCOMPARE(
            RunCli({"report", Path("two.tx1"), "--out", Path("one.pdf"), "--substance", "толуол", "--to", "2024-03-01"},
                   env_)
                .exitCode,
            0);
        const QString one = PdfText(Path("one.pdf"));
        QVERIFY(one.contains(QStringLiteral("Отбор строк: вещество «толуол», по 01.03.2024 23:59:59")));
        QVERIFY(!one.contains(QStringLiteral("ацетон")));
        QVERIFY(one.contains(QStringLiteral("Прибор: Неизвестно")));

        // A table with just its header is no error: the report is written and says in words that
        // there are no readings and no episodes.
        QVERIFY(WriteBytes(Path("empty.tx1"), Tx1Bytes({HeaderRow()})));
        QCOMPARE(RunCli({"report", Path("empty.tx1"), "--out", Path("empty.pdf")}, env_).exitCode, 0);
        const QString empty = PdfText(Path("empty.pdf"));
        QVERIFY(empty.contains(QStringLiteral("Период: показаний нет")));
        QVERIFY(empty.contains(QStringLiteral("Эпизодов нет.")));
    }

    // Exit code 2 stands for a wrong command line, 5 for a file that could not be read or written.
    void errors()
    {
        QVERIFY(WriteBytes(Path("ok.tx1"), Tx1Bytes({HeaderRow(), {"01.03.2024 10:00:00", "1", "толуол"}})));
        CliResult r = RunCli({"report", Path("ok.tx1")}, env_);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QStringLiteral("нужен --out FILE")));

        // The missing folders are not created on the way; the run fails instead.
        r = RunCli({"report", Path("ok.tx1"), "--out", Path("no/such/folder/r.pdf")}, env_);
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(QStringLiteral("Не удалось записать отчёт")), qPrintable(r.err));
        QVERIFY(!QFile::exists(Path("no/such/folder/r.pdf")));

        // Here the output path is an existing folder.
        r = RunCli({"report", Path("ok.tx1"), "--out", dir_.path()}, env_);
        QCOMPARE(r.exitCode, 5);

        // A bad input leaves an older report as it was.
        QVERIFY(WriteBytes(Path("old.pdf"), "old"));
        r = RunCli({"report", Path("missing.tx1"), "--out", Path("old.pdf")}, env_);
        QCOMPARE(r.exitCode, 5);
        QFile old(Path("old.pdf"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        // Looks for leftovers of unfinished writing, such as "old.pdf.Ab12" or a hidden
        // ".old.pdf". Without QDir::Hidden names that begin with a dot would not be listed. As the
        // folder is shared, leftovers of earlier tests count too.
        QVERIFY(QDir(dir_.path()).entryList({"*.pdf.*", ".*pdf*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // gasarchive-cli hands a report to gasarchive-cli-report; without it, a clear
    // message, no report and no crash, and the report's help is still answered.
    void reportProgramMissing()
    {
        // A folder of its own, so that no gasarchive-cli-report lies beside the copy.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("lone")));
        const QString lone = Path("lone/gasarchive-cli");
        // GA_BIN_DIR must name the folder of the built programs, or the copy fails here.
        // QFile::copy() keeps the permissions, so the copy can be run, but it does not replace an
        // existing file.
        QVERIFY(QFile::copy(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"), lone));
        QVERIFY(WriteBytes(Path("lone.tx1"), Tx1Bytes({HeaderRow(), {"01.03.2024 10:00:00", "1", "толуол"}})));
        QProcess process;
        process.setProcessEnvironment(env_);
        process.start(lone, {"report", Path("lone.tx1"), "--out", Path("lone.pdf")});
        QVERIFY(process.waitForFinished(60000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 5);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("gasarchive-cli-report")), qPrintable(err));
        QVERIFY(!QFile::exists(Path("lone.pdf")));

        // The same QProcess may be started again once it has finished, and it keeps its
        // environment.
        process.start(lone, {"report", "--help"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().contains("--out"));
    }
};

// No display is needed: the reports are made by the programs started from here.
QTEST_GUILESS_MAIN(TestAnalysisReport)
#include "test_analysis_report.moc"
