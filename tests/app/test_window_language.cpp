// The window speaks the language chosen at start-up: Russian as written, English from
// the embedded catalogues, Qt's own dialogs alike (their buttons, dates and folder
// names). CTest runs this once per case (see CMakeLists.txt): GA_EXPECT_LANGUAGE says
// which language the environment and settings.ini should give, GA_LANGUAGE_SETTING, when
// set, goes into [View] Language.
#include "TestWindow.h"
#include "app/HistoryDialog.h"
#include "app/HistoryMenu.h"
#include "common/view/GuardedApplication.h"
#include "decode/ArchiveLines.h"
#include "settings/LanguageSetUp.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool English() { return qEnvironmentVariable("GA_EXPECT_LANGUAGE") == QLatin1String("en"); }

QString Pick(const char* russian, const char* english) { return QString::fromUtf8(English() ? english : russian); }

QStringList MenuTitles(const QMenuBar* bar)
{
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles.append(action->text());
    return titles;
}
}  // namespace

class TestWindowLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString settings = dir_.filePath(QStringLiteral("settings.ini"));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Port]\r\nAddr=COM3\r\nBaudRate=9600\r\n");
        if (qEnvironmentVariableIsSet("GA_LANGUAGE_SETTING"))
            file.write("[View]\r\nLanguage=" + qgetenv("GA_LANGUAGE_SETTING") + "\r\n");
        file.close();
        qputenv("GASARCHIVE_SETTINGS", settings.toLocal8Bit());
        // The very call the program makes at start-up.
        const UiLanguage chosen = SetUpLanguage(*QCoreApplication::instance());
        QCOMPARE(chosen, English() ? UiLanguage::English : UiLanguage::Russian);
    }

    void captions()
    {
        TestWindow form;
        QCOMPARE(form.windowTitle(), Pick("Сервисное ПО Неизвестно", "Service software Unknown"));
        QCOMPARE(form.Button1->text(), Pick("Чтение", "Read"));
        QCOMPARE(form.Button2->text(), Pick("Поиск", "Search"));
        QCOMPARE(form.Button3->text(), Pick("Сортировать", "Sort"));
        const QStringList russianMenus{"Файл", "Параметры", "Анализ", "История", "Справка"};
        const QStringList englishMenus{"File", "Options", "Analysis", "History", "Help"};
        QCOMPARE(MenuTitles(form.MainMenu1), English() ? englishMenus : russianMenus);
        QCOMPARE(form.N2->text(), Pick("Сохранить", "Save"));
        QCOMPARE(form.Excel1->text(), Pick("Экспорт в Excel", "Export to Excel"));
        QCOMPARE(form.N5->text(), Pick("О программе...", "About..."));
        // The log of start-up, and the status a step leaves.
        QCOMPARE(form.Console->toPlainText().split(QLatin1Char('\n')).first(),
                 Pick("Программа загружена...", "Program loaded..."));
        form.ShowDone();
        QCOMPARE(form.Label1->text(), Pick("Выполнено!", "Done!"));
        form.ShowProcessing();
        QCOMPARE(form.Label1->text(), Pick("Обработка", "Processing"));
    }

    // Qt's own buttons follow the same choice.
    void qtDialogButtons()
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("t"), QStringLiteral("m"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), Pick("Отмена", "Cancel"));
    }

    // The instrument nothing names is "Неизвестно" in the history, in every language;
    // the log and the history dialog show it in the window's.
    void unnamedInstrumentShownInTheLanguage()
    {
        TestWindow form;
        form.History()->DownloadComplete(LinesOfImage(QByteArray(65536, '\xFF')), QStringLiteral("COM1"), 9600);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(ConsoleLines(form).size() == 4, 30000);
        QVERIFY2(ConsoleLines(form).last().startsWith(
                     Pick("В историю прибора «Неизвестно» добавлено", "Added to the history of instrument “Unknown”")),
                 qPrintable(ConsoleLines(form).last()));

        HistoryDialog dialog;
        InstrumentSummary unnamed;
        unnamed.name = QStringLiteral("Неизвестно");
        InstrumentSummary named;
        named.name = QStringLiteral("ULO-1");
        dialog.SetInstruments({unnamed, named}, QStringLiteral("Неизвестно"));
        QCOMPARE(dialog.instrumentBox->currentText(), Pick("Неизвестно", "Unknown"));
        QCOMPARE(dialog.instrumentBox->itemText(1), QStringLiteral("ULO-1"));
        QCOMPARE(dialog.Filter().instrument, QStringLiteral("Неизвестно"));
        dialog.instrumentBox->setCurrentIndex(1);
        QCOMPARE(dialog.Filter().instrument, QStringLiteral("ULO-1"));
    }

    // Qt's default locale follows the language, so its calendars and file dialogs speak
    // it even with no locale set; the file dialog's own words for a folder, a size and a
    // time follow too. Numbers keep the system's decimal separator.
    void qtLocaleAndFileDialog()
    {
        QCOMPARE(QLocale().language(), English() ? QLocale::English : QLocale::Russian);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        QFile file(folder.filePath(QStringLiteral("table.tx1")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,b,c\r\n");
        file.close();

        TestWindow form;
        form.Open->setDirectory(folder.path());
        QAbstractProxyModel* list = form.Open->proxyModel();
        QVERIFY(list);
        auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel());
        QVERIFY(files);
        const QModelIndex root = list->mapFromSource(files->index(folder.path()));
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(root), 2, 30000);
        const auto text = [&](const QString& name, int column) {
            return list->mapFromSource(files->index(folder.filePath(name), column)).data().toString();
        };
        QCOMPARE(text(QStringLiteral("sub"), 2), Pick("Папка", "Folder"));
        QCOMPARE(text(QStringLiteral("table.tx1"), 1), QLocale().formattedDataSize(7));
        const QString changed = text(QStringLiteral("table.tx1"), 3);
        QCOMPARE(changed, QLocale().toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
        if (!English())
            QVERIFY2(!changed.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(changed));
    }
};

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    TestWindowLanguage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_language.moc"
