// gasarchive-cli: the program's command-line front end.
#include "cli/Commands.h"
#include "cli/Help.h"
#include "settings/LanguageSetUp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    // The report paints its pages with Qt GUI, on the offscreen platform: it shows no
    // window and needs no display. Every other command stays a console program.
    std::unique_ptr<QCoreApplication> application;
    if (cli::NeedsGui(given)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("gasarchive-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GA_VERSION));
    // Numbers in files we write (workbooks) must not follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // No dialogs here: Qt's own catalogue stays out, so the system's error texts read as before.
    SetUpLanguage(app, QtTexts::AsWritten);

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return cli::UsageError(QString(), QCoreApplication::translate("Cli", "не указана команда"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        cli::PrintHelp(QString());
        return cli::Done;
    }
    // "help", "help download", "help history import": the same as --help after them.
    if (command == QLatin1String("help")) {
        const QString topic = args.join(u' ');
        if (!topic.isEmpty() && !cli::HasHelp(topic))
            return cli::UsageError(QString(),
                                   QCoreApplication::translate("Cli", "неизвестная команда «%1»").arg(topic));
        cli::PrintHelp(topic);
        return cli::Done;
    }
    if (command == QLatin1String("--version")) {
        std::printf("gasarchive-cli %s\n", GA_VERSION);
        return cli::Done;
    }
    if (command == QLatin1String("decode"))
        return cli::RunDecode(args);
    if (command == QLatin1String("download"))
        return cli::RunDownload(args);
    if (command == QLatin1String("convert"))
        return cli::RunConvert(args);
    if (command == QLatin1String("ports"))
        return cli::RunPorts(args);
    if (command == QLatin1String("stats"))
        return cli::RunStats(args);
    if (command == QLatin1String("episodes"))
        return cli::RunEpisodes(args);
    if (command == QLatin1String("report"))
        return cli::RunReport(args);
    if (command == QLatin1String("history"))
        return cli::RunHistory(args);
    return cli::UsageError(QString(), QCoreApplication::translate("Cli", "неизвестная команда «%1»").arg(command));
}
