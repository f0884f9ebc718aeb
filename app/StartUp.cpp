#include "app/StartUp.h"

#include "app/SavedPortCheck.h"
#include "app/TForm2.h"
#include "app/TMainForm.h"
#include "common/view/GuardedApplication.h"
#include "settings/DownloadSettings.h"
#include "settings/LanguageSetUp.h"
#include "settings/SettingsStore.h"
#include "settings/dialog/TForm1.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <clocale>
#include <exception>
#include <memory>

namespace {
void ShowStartupError(const QString& message) { QMessageBox::critical(nullptr, QStringLiteral("gasarchive"), message); }
}  // namespace

int RunGasArchive(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GasArchive"));
    QApplication::setApplicationVersion(QStringLiteral(GA_VERSION));
    // The installed desktop entry and icon, so docks and task bars show ours.
    QGuiApplication::setDesktopFileName(QStringLiteral(GA_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("gasarchive")));
    // Before any window makes its texts; Qt's own dialogs follow the same choice.
    SetUpLanguage(app);
    // With a Russian C locale QApplication switches LC_NUMERIC too, and the workbook
    // writer would then put decimal commas into its XML.
    std::setlocale(LC_NUMERIC, "C");
    try {
        auto mainForm = std::make_unique<TMainForm>();
        MainForm = mainForm.get();
        // The port probe runs here, once, before the main window shows.
        auto form1 = std::make_unique<TForm1>(
            SettingsFilePath(), [](const QString& line) { MainForm->Log(line); }, mainForm.get());
        Form1 = form1.get();
        // A refused write of the port list is no reason to stop: the list found is used.
        if (!form1->ProbeError().isEmpty())
            QMessageBox::critical(nullptr, mainForm->windowTitle(), form1->ProbeError());
        if (const QString note = SavedPortNote(ReadDownloadSettings().portName, form1->Ports()); !note.isEmpty())
            mainForm->Log(note);
        auto form2 = std::make_unique<TForm2>(mainForm.get());
        Form2 = form2.get();
        mainForm->show();
        app.exec();
        Form2 = nullptr;
        Form1 = nullptr;
        form2.reset();
        form1.reset();
        MainForm = nullptr;
        mainForm.reset();
    } catch (const std::exception& e) {
        ShowStartupError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowStartupError(QString());
    }
    return 0;
}
