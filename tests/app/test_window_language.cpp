// The window speaks the language chosen at start-up: Russian as written, English from
// the embedded catalogues, Qt's own dialog buttons alike. CTest runs this once per case
// (see CMakeLists.txt): GA_EXPECT_LANGUAGE says which language the environment and
// settings.ini should give, GA_LANGUAGE_SETTING, when set, goes into [View] Language.
#include "TestWindow.h"
#include "common/view/GuardedApplication.h"
#include "settings/LanguageSetUp.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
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
};

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    TestWindowLanguage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_language.moc"
