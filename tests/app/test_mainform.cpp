// The main window without an instrument: start-up, Read and Stop, the About dialog,
// colours, search, sort, save and open, printing, and a screenshot of the design.
#include "TestWindow.h"
#include "app/ResultsModel.h"
#include "app/SearchFooter.h"
#include "app/TForm2.h"
#include "chart/view/ChartView.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PseudoTerminal.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Drives the window through its own buttons and menu actions and checks the table, the log, the
// chart and the printed page that come of it. The tests first call UseSettings, because the window
// writes the port and speed to its log while it is built. TestWindow answers in place of the
// dialogs: a test sets nextFileName, pdfOutput or modal before the command and reads errors after
// it. Reading, sorting and charting leave work to background workers, so WaitForWorkers comes
// before their results are checked, and QTRY_COMPARE lets the event loop deliver what is still
// queued.
const QString kStartLine = QStringLiteral("Считывание началось");
const QString kStopLine = QStringLiteral("Считывание остановлено пользователем");
}  // namespace

class TestMainForm : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Call it before the TestWindow is built; a window that exists already has logged its port. A
    // null array means no settings file, so the window falls back to COM1 and 9600.
    void UseSettings(const QByteArray& windows1251Text)
    {
        const QString path = dir_.filePath(QStringLiteral("settings.ini"));
        // The tests share one folder and one file name, so a file left by the test before would
        // otherwise set the port of this one.
        QFile::remove(path);
        // isNull, not isEmpty: QByteArray() leaves the file out, while an empty but non-null array
        // would still create an empty one.
        if (!windows1251Text.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(windows1251Text);
        }
        // Set even when no file was written, so that the variable names a missing file in the
        // temporary folder instead of keeping an older value.
        qputenv("GASARCHIVE_SETTINGS", path.toLocal8Bit());
    }

private Q_SLOTS:
    void startupWithoutSettings()
    {
        UseSettings(QByteArray());
        TestWindow form;
        // The whole log is compared, so a fourth line at start-up fails here. Other tests count on
        // these three lines when they skip them with mid(3).
        QCOMPARE(ConsoleLines(form),
                 QStringList({QStringLiteral("Программа загружена..."), QStringLiteral("Выбран порт COM1"),
                              QStringLiteral("Скорость 9600")}));
        QCOMPARE(form.windowTitle(), QStringLiteral("Сервисное ПО Неизвестно"));
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
        QVERIFY(!form.Running);
        // Cell takes the column first and the row second, the reverse of Rows()[row][column].
        // Table row 0 holds the headings.
        QCOMPARE(form.Table()->Cell(0, 0), QStringLiteral("Дата"));
        QCOMPARE(form.Table()->Cell(1, 0), QStringLiteral("Концентрация"));
        QCOMPARE(form.Table()->Cell(2, 0), QStringLiteral("Компонент"));
        // The grid's model shows table row 0 as its header, so its own row 0 is table row 1.
        QCOMPARE(form.Grid2->model()->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Концентрация")));
        QCOMPARE(form.Chart->PointCount(), 0);
    }

    void startupWithSettings()
    {
        QStringEncoder to1251("windows-1251");
        // The section and key are in another case than the "[Port]" and "Addr" used below and must
        // still be found. The spaces around ФГ-1 must go, and a speed that is no number is logged
        // as it stands.
        UseSettings(to1251(QStringLiteral("[PORT]\r\naddr=COM5\r\nBaudRate=abc\r\n[type]\r\nulo = ФГ-1 \r\n")));
        TestWindow form;
        QCOMPARE(ConsoleLines(form),
                 QStringList({QStringLiteral("Программа загружена..."), QStringLiteral("Выбран порт COM5"),
                              QStringLiteral("Скорость abc")}));
        QCOMPARE(form.windowTitle(), QStringLiteral("Сервисное ПО ФГ-1"));
    }

    void readThenStop()
    {
        UseSettings(QByteArray("[Port]\r\nAddr=/nonexistent/tty\r\n"));
        TestWindow form;
        // Old rows, and an old Memo1 line below, are put in first; without them the checks that
        // Read clears both would pass on a fresh window anyway.
        form.Table()->SetRows(SampleRows());
        form.Memo1 = QStringList{QStringLiteral("0000000000000000")};
        form.Button1->click();
        QCOMPARE(form.Button1->text(), QStringLiteral("Стоп"));
        QVERIFY(form.Running);
        // Two rows are the headings and one blank record: the table is cut down to that, not to
        // nothing.
        QCOMPARE(form.Table()->RowCount(), 2);
        QCOMPARE(form.Table()->Cell(0, 0), QStringLiteral("Дата"));
        for (int c = 0; c < 3; ++c)
            QVERIFY(form.Table()->Cell(c, 1).isEmpty());
        QVERIFY(form.Memo1.isEmpty());
        QCOMPARE(form.ProgressBar1->value(), 0);
        QCOMPARE(form.ProgressBar1->maximum(), 256);
        // The test asks for no event processing between the two presses. A wait here would let the
        // failed set-up turn the button back to «Чтение», and this press would start a second Read
        // instead of stopping the first.
        form.Button1->click();
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
        QVERIFY(!form.Running);
        const QStringList lines = ConsoleLines(form);
        // Skips the three start-up lines and takes the next two; what may follow them in the log
        // is not compared.
        QCOMPARE(lines.mid(3, 2), QStringList({kStartLine, kStopLine}));
        QVERIFY(WaitForWorkers(form));
    }

    // Each way the port's set-up fails: the two lines, and the button is «Чтение» again
    // (nothing runs), so the next press is a new Read, not a Stop of nothing.
    void setUpFailureGivesReadBack_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("cause");  // the detail line begins with it
        // The space at the end of a cause is also a mark: the test looks for the list of connected
        // ports only after causes that end in one. The last two rows end without it, as their
        // device does exist.
        QTest::newRow("missing device")
            << "/nonexistent/tty"
            << "Порт /nonexistent/tty, 9600 бод: устройство не найдено (адаптер отключён?). ";
        QTest::newRow("name without a device")
            << "COM300"
            << "Порт COM300, 9600 бод: этому имени не соответствует ни одно устройство. ";
        QTest::newRow("no name") << ""
                                 << "Порт (имя не задано), 9600 бод: имя порта не задано. ";
        QTest::newRow("not a serial port") << "/dev/null"
                                           << "Порт /dev/null, 9600 бод: порт не открывается";
        // "held" is replaced in the test by the pseudo-terminal's name, which is known only at run
        // time; the same name then fills %1 in the cause.
        QTest::newRow("busy") << "held"
                              << "Порт %1, 9600 бод: порт занят другой программой";
    }
    void setUpFailureGivesReadBack()
    {
        QFETCH(QString, port);
        QFETCH(QString, cause);
        // A port this process has open already.
        PseudoTerminal pty;
        // Declared before the form, so it is destroyed after it and keeps the port busy through
        // both reads.
        QSerialPort holder;
        if (port == QLatin1String("held")) {
            QVERIFY(pty.IsOpen());
            port = pty.Device();
            cause = cause.arg(port);
            holder.setPortName(port);
            QVERIFY(holder.open(QIODevice::ReadWrite));
        }
        UseSettings(QStringLiteral("[Port]\r\nAddr=%1\r\n").arg(port).toLatin1());
        TestWindow form;
        // The second round shows that a failed Read leaves the window fit for another one.
        for (int read = 1; read <= 2; ++read) {
            form.Button1->click();
            QVERIFY(WaitForWorkers(form));
            QTRY_COMPARE(form.Button1->text(), QStringLiteral("Чтение"));
            // A read adds three lines to the three of start-up. Round 1 skips 3 and round 2 skips
            // 6, so exactly three lines must remain both times.
            const QStringList lines = ConsoleLines(form).mid(3 * read);
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.mid(0, 2),
                     (QStringList{kStartLine,
                                  QStringLiteral("Порт закрыт. Не удалось "
                                                 "инициировать опрос концентрации.")}));
            QVERIFY2(lines[2].startsWith(cause), qPrintable(lines[2]));
            // A port that is not there: the ports that are, so the operator can choose.
            if (cause.endsWith(u' '))
                QVERIFY2(lines[2].contains(QStringLiteral("Сейчас подключены: "))
                             || lines[2].endsWith(QStringLiteral("Последовательных портов сейчас нет.")),
                         qPrintable(lines[2]));
            QCOMPARE(form.ProgressBar1->value(), 0);
            QVERIFY(form.Memo1.isEmpty());
            // Had the button still meant Stop, the second press would have logged this line.
            QVERIFY(!ConsoleLines(form).contains(kStopLine));
        }
    }

    void aboutDialogBothWaysOut_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Закрыть") << true;
        QTest::newRow("close box") << false;
    }
    void aboutDialogBothWaysOut()
    {
        QFETCH(bool, byButton);
        UseSettings(QByteArray());
        TestWindow form;
        // Declared after its parent, so it is destroyed first and leaves the form's list of
        // children. In the other order the form would delete an object that lives on the stack.
        TForm2 about(&form);
        Form2 = &about;
        const QStringList before = ConsoleLines(form);
        bool sawVisible = false;
        form.modal = [&](QDialog& dialog) {
            // The timer is set before exec, which does not return until the dialog closes; it
            // fires inside the dialog's own event loop, and without it the test would hang there.
            QTimer::singleShot(0, &dialog, [&, byButton] {
                sawVisible = dialog.isVisible();
                if (byButton)
                    about.Button1->click();
                else
                    dialog.close();
            });
            dialog.exec();
        };
        form.N5->trigger();
        // The global pointer must not outlive the local dialog it points to.
        Form2 = nullptr;
        QVERIFY(sawVisible);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.windowTitle(), QStringLiteral("Сервисное програмное обеспечение"));
        QCOMPARE(about.Label1->text(), QStringLiteral("VAVA КНО \"ЛЕВАНТИС\""));
        // The whole caption fits the title bar, and the dialog names the program and its
        // version, every text whole.
        QVERIFY2(about.width() >= TForm2::TitleBarWidth(about.windowTitle()),
                 qPrintable(QString::number(about.width())));
        QCOMPARE(about.Label2->text(),
                 QStringLiteral("GasArchive — сервисное программное обеспечение. Версия " GA_VERSION));
        for (const QLabel* label : {about.Label1, about.Label2}) {
            QVERIFY(about.rect().contains(label->geometry()));
            // A label narrower than its size hint would cut its text, even when its rectangle lies
            // inside the dialog.
            QVERIFY(label->width() >= label->sizeHint().width());
        }
        QVERIFY(about.rect().contains(about.Button1->geometry()));
        QCOMPARE(ConsoleLines(form), before);
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
    }

    void markedCellsColoured()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        QAbstractItemModel* model = form.Grid2->model();
        // Takes table rows, which count the headings, and turns them into model rows, which do
        // not: table row 2 is model row 1.
        auto background = [&](int tableRow, int column) {
            return model->data(model->index(tableRow - 1, column), Qt::BackgroundRole).value<QBrush>().color();
        };
        QCOMPARE(background(2, 1), QColor(255, 255, 0));
        QCOMPARE(background(3, 1), QColor(255, 128, 0));
        // Model rows from here on. The date in row 2 and the component in row 1 stand beside the
        // two marked cells, so the colour belongs to the cell and not to its record; an invalid
        // value means no colour at all.
        QVERIFY(!model->data(model->index(2, 0), Qt::BackgroundRole).isValid());
        QVERIFY(!model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
        QVERIFY(!model->data(model->index(1, 2), Qt::BackgroundRole).isValid());
    }

    void searchFooter()
    {
        UseSettings(QByteArray());
        TestWindow form;
        // A child of a hidden window never counts as visible, so the footer checks need the form
        // shown.
        form.show();
        form.Table()->SetRows(SampleRows());
        QVERIFY(!form.Footer()->isVisible());
        form.Button2->click();
        QVERIFY(form.Footer()->isVisible());
        form.Footer()->edit->setText(QStringLiteral("ацетон"));
        form.Footer()->findNext->click();
        QCOMPARE(form.Grid2->currentIndex().row(), 0);
        QCOMPARE(form.Grid2->currentIndex().column(), 2);
        // The search goes on from the current cell: from row 0 it passes rows 1 and 2, which do
        // not match, and stops at row 3.
        form.Footer()->findNext->click();
        QCOMPARE(form.Grid2->currentIndex().row(), 3);
        form.Footer()->findPrevious->click();
        QCOMPARE(form.Grid2->currentIndex().row(), 0);
        form.Footer()->closeButton->click();
        QVERIFY(!form.Footer()->isVisible());
    }

    void sortThenChart()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        // Set by hand, with no Read running, to show that the sort command puts «Чтение» back.
        form.Button1->setText(QStringLiteral("Стоп"));
        form.Button3->click();
        QVERIFY(WaitForWorkers(form));
        // The rows below are compared at once, without retries, so anything the finished worker
        // has queued for the window must be handled first.
        QCoreApplication::processEvents();
        const TableRows& rows = form.Table()->Rows();
        // The headings stay in row 0; only the records under them are put in order of time.
        QCOMPARE(rows[0][0], QStringLiteral("Дата"));
        QCOMPARE(rows[1][0], QStringLiteral("01.01.2015 09:00:00"));
        QCOMPARE(rows[2][1], QStringLiteral("1"));
        QCOMPARE(rows[3][1], QStringLiteral("12,3 (Порог 1)"));
        QCOMPARE(rows[4][0], QStringLiteral("02.01.2015 10:00:00"));
        // Row 1 is a failure: no point; rows 2 to 4 give points 2, 3 and 4.
        QTRY_COMPARE(form.Chart->PointCount(), 3);
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
    }

    void saveAndOpen()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        const QString base = dir_.filePath(QStringLiteral("report"));
        // The name has no ending, so the ".tx1" checked below is the window's own addition.
        form.nextFileName = base;
        form.N2->trigger();
        QVERIFY(form.errors.isEmpty());
        QVERIFY(QFile::exists(base + QStringLiteral(".tx1")));
        // The log names the file written, its ".tx1" included.
        QCOMPARE(ConsoleLines(form).last(), QStringLiteral("Сохранен файл ") + base + QStringLiteral(".tx1"));

        TestWindow other;
        other.nextFileName = base + QStringLiteral(".tx1");
        other.N6->trigger();
        QVERIFY(other.errors.isEmpty());
        QCOMPARE(other.Table()->Rows(), SampleRows());
        const QStringList lines = ConsoleLines(other);
        // Both lines are expected as soon as the command returns, before the wait for the workers,
        // and in this order.
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({QStringLiteral("Открыт файл ") + base + QStringLiteral(".tx1"),
                              QStringLiteral("График построен из файла ") + base + QStringLiteral(".tx1")}));
        QVERIFY(WaitForWorkers(other));
        QTRY_COMPARE(other.Chart->PointCount(), 3);
    }

    void openFailureLeavesEverything()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        const QStringList before = ConsoleLines(form);
        form.nextFileName = dir_.filePath(QStringLiteral("missing.tx1"));
        form.N6->trigger();
        QCOMPARE(form.errors.size(), 1);
        QVERIFY2(form.errors.first().startsWith(QStringLiteral("Cannot open file \"")),
                 qPrintable(form.errors.first()));
        QCOMPARE(form.Table()->Rows(), SampleRows());
        QCOMPARE(ConsoleLines(form), before);
    }

    void saveFailureReported()
    {
        UseSettings(QByteArray());
        TestWindow form;
        // The parent "folder" is a file: no user, root included, can create the file.
        QFile blocker(dir_.filePath(QStringLiteral("plainfile")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        form.nextFileName = dir_.filePath(QStringLiteral("plainfile/report"));
        const QStringList before = ConsoleLines(form);
        form.N2->trigger();
        QCOMPARE(form.errors.size(), 1);
        QVERIFY2(form.errors.first().startsWith(QStringLiteral("Cannot create file \"")),
                 qPrintable(form.errors.first()));
        QCOMPARE(ConsoleLines(form), before);
    }

    void exportWorkbook()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        const QString path = dir_.filePath(QStringLiteral("table.xls"));
        form.nextFileName = path;
        const QStringList before = ConsoleLines(form);
        form.Excel1->trigger();
        QVERIFY(form.errors.isEmpty());
        QCOMPARE(ConsoleLines(form), before + QStringList{QStringLiteral("Экспортирован файл ") + path});
        // openpyxl goes by the name's ending; the workbook itself is OOXML whatever its name.
        const QString readable = dir_.filePath(QStringLiteral("table-copy.xlsx"));
        // QFile::copy does not overwrite; it fails if the target exists.
        QFile::remove(readable);
        QVERIFY(QFile::copy(path, readable));
        QProcess python;
        // Sheet rows count from 1 and include the headings, so B3 is column 1 of table row 2, and
        // max_row 5 is the headings plus four records.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import openpyxl,sys\n"
                                     "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                     "print(ws['A1'].value, ws['B3'].value, ws['C5'].value, ws.max_row, sep='|')"),
                      readable});
        // Also false when the interpreter cannot be started, not only after the 30 seconds.
        QVERIFY(python.waitForFinished(30000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Дата|12,3 (Порог 1)|ацетон|5"));
    }

    void printLandscape()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        form.StartChart();
        QVERIFY(WaitForWorkers(form));
        // Portrait is set so that two things can be told apart: the page must come out landscape,
        // and the printer's own setting must be portrait again afterwards.
        form.PrinterSetup->setPageOrientation(QPageLayout::Portrait);
        form.pdfOutput = dir_.filePath(QStringLiteral("chart.pdf"));
        form.N7->trigger();
        QVERIFY(form.errors.isEmpty());
        QCOMPARE(form.PrinterSetup->pageLayout().orientation(), QPageLayout::Portrait);
        const QString out = PdfInfo(form.pdfOutput);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
        QVERIFY2(size.hasMatch(), qPrintable(out));
        // The first number is the width and the second the height, so a wider page is a landscape
        // one.
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
    }

    void screenshotOfTheDesign()
    {
        UseSettings(QByteArray());
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        form.Log(QStringLiteral("Считывание началось"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The geometries below hold only for this client size, so it is checked first.
        QCOMPARE(form.centralWidget()->size(), QSize(1199, 589));
        // Design positions within the client area.
        QCOMPARE(form.Button1->geometry(), QRect(8, 461, 75, 25));
        QCOMPARE(form.ProgressBar1->geometry(), QRect(104, 459, 1090, 25));
        QCOMPARE(form.Chart->geometry(), QRect(520, 8, 665, 433));
        QVERIFY(form.grab().save(QStringLiteral("mainform.png")));
        // Growing the window: the chart and the log follow, the buttons keep to the bottom left.
        form.resize(form.width() + 100, form.height() + 50);
        // The window system may apply a resize later, hence the retry. The client area grows by
        // 100 and 50: the button's top goes from 461 to 511 with its size unchanged, while the
        // chart keeps its corner and grows from 665 by 433 to 765 by 483.
        QTRY_COMPARE(form.centralWidget()->size(), QSize(1299, 639));
        QCOMPARE(form.Button1->geometry(), QRect(8, 511, 75, 25));
        QCOMPARE(form.Chart->geometry(), QRect(520, 8, 765, 483));
        QCOMPARE(form.Console->geometry(), QRect(100, 540, 1185, 79));
        QCOMPARE(form.ProgressBar1->geometry(), QRect(104, 509, 1190, 25));
    }
};

// The tests build real widgets, so they need the full application object; a guiless main would not
// do.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
