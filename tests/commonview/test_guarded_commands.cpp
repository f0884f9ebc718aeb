// Every window and dialog connects its commands through Guarded(): a command that throws
// is shown in the error box and the window stays open and working. The analysis window
// and the port dialog, each made to throw where its own code asks a question or shows
// an error (the main window's own case is in tests/app/test_window_finish).
#include "analysis/view/AnalysisWindow.h"
#include "common/ArchiveFacts.h"
#include "common/view/GuardedApplication.h"
#include "settings/dialog/TForm1.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <new>
#include <stdexcept>

namespace {

class ThrowingAnalysisWindow : public analysis::AnalysisWindow {
protected:
    QString AskReportFile() override { throw std::bad_alloc(); }
    void ShowError(const QString&) override {}
};

class ThrowingPortDialog : public TForm1 {
public:
    explicit ThrowingPortDialog(const QString& path) : TForm1(PortListResult(), path, [](const QString&) {}) {}

protected:
    void ShowError(const QString&) override { throw std::runtime_error("the error box failed"); }
};

TableRows SomeRows()
{
    return {HeaderRow(),
            {QStringLiteral("01.03.2024 10:00:00"), QStringLiteral("12 (Порог 1)"), QStringLiteral("толуол")},
            {QStringLiteral("01.03.2024 10:05:00"), QStringLiteral("3"), QStringLiteral("толуол")}};
}

}  // namespace

class TestGuardedCommands : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QStringList shown_;

private Q_SLOTS:
    void initTestCase()
    {
        // The analysis window keeps limits in settings.ini: this test's own.
        qputenv("GASARCHIVE_SETTINGS", dir_.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    }

    void init()
    {
        shown_.clear();
        auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        app->showFailure = [this](const QString& message) { shown_.append(message); };
    }

    void analysisWindowReport()
    {
        ThrowingAnalysisWindow window;
        window.SetRows(SomeRows());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ReportButton()->click();
        QCOMPARE(shown_, QStringList{QStringLiteral("Недостаточно памяти: команда не выполнена.")});
        QVERIFY(window.isVisible());
        // Its other commands still work.
        QVERIFY(window.EnterLimit(0, analysis::LimitKind::Twa8, QStringLiteral("50")));
        QCOMPARE(shown_.size(), 1);
    }

    void portDialogOk()
    {
        ThrowingPortDialog dialog(dir_.filePath(QStringLiteral("settings.ini")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ComboBox1->setEditText(QStringLiteral("fast"));  // no line speed: the error box
        dialog.Button1->click();
        QCOMPARE(shown_, QStringList{QStringLiteral("the error box failed")});
        QVERIFY(dialog.isVisible());
        // A good rate is saved and closes the dialog as before.
        dialog.ComboBox1->setEditText(QStringLiteral("19200"));
        dialog.Button1->click();
        QCOMPARE(shown_.size(), 1);
        QVERIFY(!dialog.isVisible());
    }
};

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    TestGuardedCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_guarded_commands.moc"
