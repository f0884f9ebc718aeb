#include "cli/CommandLine.h"

#include "cli/Commands.h"
#include "cli/Help.h"
#include "settings/LanguageSetUp.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <memory>

bool cli::PaintsReport(const QStringList& args)
{
    // Its help is text alone: no platform plugin, and none of its messages on standard error.
    return !args.isEmpty() && args.first() == QLatin1String("report") && !args.contains(QLatin1String("--help"))
        && !args.contains(QLatin1String("-h"));
}

int cli::RunCommandLine(int argc, char* argv[], const ReportCommand& report)
{
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    // Every command but a painted report is a console program.
    std::unique_ptr<QCoreApplication> application;
    if (report.makePaintingApplication && PaintsReport(given))
        application = report.makePaintingApplication(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("gasarchive-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GA_VERSION));
    // Numbers in files we write (workbooks) must not follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // No dialogs here: Qt's own catalogue stays out, so the system's error texts read as before.
    SetUpLanguage(app, QtTexts::AsWritten);

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return UsageError(QString(), QCoreApplication::translate("Cli", "не указана команда"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        PrintHelp(QString());
        return Done;
    }
    // "help", "help download", "help history import": the same as --help after them.
    if (command == QLatin1String("help")) {
        const QString topic = args.join(u' ');
        if (!topic.isEmpty() && !HasHelp(topic))
            return UsageError(QString(), QCoreApplication::translate("Cli", "неизвестная команда «%1»").arg(topic));
        PrintHelp(topic);
        return Done;
    }
    if (command == QLatin1String("--version")) {
        std::printf("gasarchive-cli %s\n", GA_VERSION);
        return Done;
    }
    if (command == QLatin1String("decode"))
        return RunDecode(args);
    if (command == QLatin1String("download"))
        return RunDownload(args);
    if (command == QLatin1String("convert"))
        return RunConvert(args);
    if (command == QLatin1String("ports"))
        return RunPorts(args);
    if (command == QLatin1String("stats"))
        return RunStats(args);
    if (command == QLatin1String("episodes"))
        return RunEpisodes(args);
    if (command == QLatin1String("report"))
        return report.run(args, argv);
    if (command == QLatin1String("history"))
        return RunHistory(args);
    if (command == QLatin1String("instrument"))
        return RunInstrument(args);
    return UsageError(QString(), QCoreApplication::translate("Cli", "неизвестная команда «%1»").arg(command));
}
