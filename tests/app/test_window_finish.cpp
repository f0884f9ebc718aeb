// What the operator meets in the window beyond the download: the status text across
// resizes, an empty file, the keyboard, copying cells, the search footer's signs, the
// smallest window, Qt's dialogs in Russian, and a command that fails with an exception.
#include "TestWindow.h"
#include "app/CellColor.h"
#include "app/GuardedApplication.h"
#include "app/ResultsModel.h"
#include "app/SearchFooter.h"
#include "chart/view/ChartView.h"
#include "settings/LanguageSetUp.h"

#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <new>

namespace {
// A window whose Open dialog runs out of memory, as reading a huge file once did.
class FailingOpenWindow : public TestWindow {
protected:
    QString RunFileDialog(QFileDialog& dialog) override
    {
        if (&dialog == Open)
            throw std::bad_alloc();
        return TestWindow::RunFileDialog(dialog);
    }
};

bool Contains(const QRect& outer, const QRect& inner) { return outer.contains(inner) && !inner.isEmpty(); }
}  // namespace

class TestWindowFinish : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void init()
    {
        QFile::remove(dir_.filePath(QStringLiteral("settings.ini")));
        qputenv("GASARCHIVE_SETTINGS", dir_.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    }

    // Label1 is sized to its text; resizing or maximising the window moves it with the
    // bottom edge and never takes its width away.
    void statusTextSurvivesResize()
    {
        TestWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ShowDone();
        const QSize size = form.Label1->size();
        QVERIFY2(size.width() >= form.Label1->sizeHint().width() && size.width() > 0, "status text has no room");
        form.resize(form.width() + 200, form.height() + 100);
        QTRY_COMPARE(form.centralWidget()->height(), 689);
        QCOMPARE(form.Label1->geometry(), QRect(QPoint(104, 541), size));
        form.showMaximized();
        QTest::qWait(50);
        QCOMPARE(form.Label1->size(), size);
        form.ShowReceived(QStringLiteral("Получено: 4096 Байт"));
        QVERIFY(form.Label1->width() >= form.Label1->sizeHint().width());
    }

    // No line 0 in an empty file: the header row keeps its texts, also for the next
    // download and the next save.
    void emptyFileKeepsHeader()
    {
        const QString empty = dir_.filePath(QStringLiteral("empty.tx1"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TestWindow form;
        form.Table()->SetRows(SampleRows());
        form.nextFileName = empty;
        form.N6->trigger();
        QVERIFY(form.errors.isEmpty());
        QCOMPARE(form.Table()->RowCount(), 1);
        QCOMPARE(form.Table()->Rows().front(), SampleRows().front());
        QCOMPARE(form.Grid2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
        form.nextFileName = dir_.filePath(QStringLiteral("after-empty"));
        form.N2->trigger();
        QFile saved(form.nextFileName + QStringLiteral(".tx1"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readLine(),
                 QByteArray("\xC4\xE0\xF2\xE0,\xCA\xEE\xED\xF6\xE5\xED\xF2\xF0\xE0\xF6\xE8\xFF,"
                            "\xCA\xEE\xEC\xEF\xEE\xED\xE5\xED\xF2\r\n"));
        QVERIFY(WaitForWorkers(form));
    }

    void shortcutsDriveTheCommands()
    {
        TestWindow form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.N6->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(form.N2->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(form.Excel1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(form.N7->shortcut(), QKeySequence(QKeySequence::Print));

        // Ctrl+S saves (the dialog answered by the test).
        form.nextFileName = dir_.filePath(QStringLiteral("by-keyboard"));
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(form.nextFileName + QStringLiteral(".tx1")));

        // Ctrl+F opens the search footer with the focus in its field; F3 and Shift+F3
        // go to the next and previous match; Escape closes it.
        form.Table()->SetRows(SampleRows());
        QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(form.Footer()->isVisible());
        QVERIFY(form.Footer()->edit->hasFocus());
        form.Footer()->edit->setText(QStringLiteral("ацетон"));
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(form.Grid2->currentIndex().row(), 0);
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(form.Grid2->currentIndex().row(), 3);
        QTest::keyClick(&form, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(form.Grid2->currentIndex().row(), 0);
        form.Grid2->setFocus();
        QTest::keyClick(form.Grid2, Qt::Key_Escape);
        QVERIFY(!form.Footer()->isVisible());
    }

    // Ctrl+C copies the selected block as tab-separated text, as spreadsheets paste it.
    void copySelectedCells()
    {
        TestWindow form;
        form.show();
        TableRows rows = SampleRows();
        rows[4].Set(2, QStringLiteral("ацетон\tс табуляцией"));
        form.Table()->SetRows(rows);
        QItemSelectionModel* selection = form.Grid2->selectionModel();
        QAbstractItemModel* model = form.Grid2->model();
        selection->select(QItemSelection(model->index(2, 1), model->index(3, 2)), QItemSelectionModel::Select);
        form.Grid2->setFocus();
        QTest::keyClick(form.Grid2, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Отказ\tпары ДТ\n1\t\"ацетон\tс табуляцией\"\n"));
    }

    // A search that finds nothing says so; closing the footer or replacing the table
    // takes the highlights away.
    void searchSignsAndHighlights()
    {
        TestWindow form;
        form.show();
        form.Table()->SetRows(SampleRows());
        form.Button2->click();
        form.Footer()->edit->setText(QStringLiteral("нефть"));
        form.Footer()->findNext->click();
        QVERIFY(form.Footer()->notFound->isVisible());
        form.Footer()->edit->setText(QStringLiteral("толуол"));
        QVERIFY(!form.Footer()->notFound->isVisible());
        form.Footer()->findNext->click();
        QVERIFY(!form.Footer()->notFound->isVisible());

        auto highlighted = [&] {
            QAbstractItemModel* model = form.Grid2->model();
            return model->data(model->index(1, 2), Qt::ForegroundRole).isValid();
        };
        form.Footer()->highlight->setChecked(true);
        QVERIFY(highlighted());
        form.Footer()->closeButton->click();
        QVERIFY(!highlighted());

        form.Button2->click();
        form.Footer()->highlight->setChecked(true);
        QVERIFY(highlighted());
        const QString path = dir_.filePath(QStringLiteral("same.tx1"));
        form.nextFileName = dir_.filePath(QStringLiteral("same"));
        form.N2->trigger();
        form.nextFileName = path;
        form.N6->trigger();
        QVERIFY(form.errors.isEmpty());
        QVERIFY(!highlighted());
        QVERIFY(form.Footer()->isVisible());  // the footer stays until the operator closes it
        QVERIFY(WaitForWorkers(form));
    }

    // Highlighted text reads well on every cell colour: at least the contrast WCAG asks
    // of text, and not the colour of unmarked text.
    void highlightReadableOnMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::newRow("plain") << "2,5"
                               << "2,5";
        QTest::newRow("threshold 1, yellow") << "12,3 (Порог 1)"
                                             << "12";
        QTest::newRow("threshold 2, red") << "41 (Порог 2)"
                                          << "41";
        QTest::newRow("failure, orange") << "Отказ"
                                         << "Отк";
    }
    void highlightReadableOnMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        TestWindow form;
        TableRows rows = SampleRows();
        rows[1].Set(1, text);
        form.Table()->SetRows(rows);
        form.Button2->click();
        form.Footer()->edit->setText(find);
        form.Footer()->highlight->setChecked(true);
        QAbstractItemModel* model = form.Grid2->model();
        const QModelIndex cell = model->index(0, 1);
        const QVariant foreground = cell.data(Qt::ForegroundRole);
        QVERIFY(foreground.isValid());
        const QColor ink = foreground.value<QBrush>().color();
        const QVariant background = cell.data(Qt::BackgroundRole);
        const QColor paper = background.isValid() ? background.value<QBrush>().color() : QColor(Qt::white);
        QVERIFY2(
            ContrastRatio(ink, paper) >= 4.5,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), paper.name()).arg(ContrastRatio(ink, paper))));
        QVERIFY(cell.data(Qt::FontRole).value<QFont>().bold());
    }

    // After a table the chart is cleared for a download that is stopped: it looks as the
    // chart of a window that never had a table, without lines left from the last one
    // (nor, in either, a dot of an axis never laid out).
    void emptyChartAfterStopHasNoStrayLines()
    {
        QFile settings(dir_.filePath(QStringLiteral("settings.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Port]\r\nAddr=/nonexistent/tty\r\n");
        settings.close();
        TestWindow fresh;
        TestWindow form;
        for (TestWindow* w : {&fresh, &form}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        TableRows rows = SampleRows();
        for (int r = 0; r < 40; ++r)
            rows.push_back({QStringLiteral("03.01.2015 10:%1:00").arg(r, 2, 10, QLatin1Char('0')),
                            QString::number(r % 7), QStringLiteral("ацетон")});
        form.Table()->SetRows(rows);
        form.StartChart();
        QVERIFY(WaitForWorkers(form));
        QTRY_VERIFY(form.Chart->PointCount() > 40);
        form.Button1->click();  // Read
        form.Button1->click();  // Stop
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(form.Chart->PointCount(), 0);
        QCOMPARE(form.Chart->size(), fresh.Chart->size());
        QTRY_COMPARE(form.Chart->grab().toImage(), fresh.Chart->grab().toImage());
    }

    // The window cannot be made so small that a control is cut off or squeezed away.
    void smallestWindowClipsNothing()
    {
        TestWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(200, 150);
        QTest::qWait(50);
        const QRect client = form.centralWidget()->rect();
        QVERIFY(client.width() >= 700 && client.height() >= 380);
        for (QWidget* w : std::initializer_list<QWidget*>{form.Grid2->parentWidget(), form.Chart, form.Button1,
                                                          form.Button2, form.Button3, form.ProgressBar1, form.Console})
            QVERIFY2(Contains(client, w->geometry()), qPrintable(w->metaObject()->className()));
        QVERIFY(form.Grid2->height() >= 100);
        QVERIFY(form.Chart->height() >= 150 && form.Chart->width() >= 150);
        // The buttons under the grid stay clear of the chart.
        QVERIFY(form.Button3->geometry().right() < form.Chart->geometry().left());
    }

    // Qt's own dialogs speak the window's language.
    void qtDialogsInRussian()
    {
        QVERIFY2(InstallLanguage(*QCoreApplication::instance(), UiLanguage::Russian),
                 "Qt's Russian catalogue is not installed");
        QMessageBox box(QMessageBox::Critical, QStringLiteral("t"), QStringLiteral("m"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    }

    // A command that throws: the error box shows it, and the window goes on with its
    // table, chart and log as they were.
    void failingCommandIsShownAndSurvived()
    {
        auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        QStringList shown;
        app->showFailure = [&](const QString& message) { shown.append(message); };
        FailingOpenWindow form;
        form.Table()->SetRows(SampleRows());
        const QStringList log = ConsoleLines(form);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(shown, QStringList{QStringLiteral("Недостаточно памяти: команда не выполнена.")});
        QCOMPARE(form.Table()->Rows(), SampleRows());
        QCOMPARE(ConsoleLines(form), log);
        // And it still works.
        form.nextFileName = dir_.filePath(QStringLiteral("still-works"));
        form.N2->trigger();
        QVERIFY(QFile::exists(form.nextFileName + QStringLiteral(".tx1")));
    }
};

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    TestWindowFinish test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_finish.moc"
