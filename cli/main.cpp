// gasarchive-cli: the program's command-line front end.
#include "cli/Commands.h"
#include "settings/LanguageSetUp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {
const char* const kUsage = "Usage: gasarchive-cli COMMAND [OPTIONS]\n"
                           "\n"
                           "Commands:\n"
                           "  download [--port NAME] [--baud N] [--retries N] [--out FILE] [--raw FILE]\n"
                           "                     read the instrument's whole archive over the serial port\n"
                           "  decode ARCHIVE [--out FILE]\n"
                           "                     decode a 65,536-byte archive image or a text file of archive lines\n"
                           "  convert IN OUT     convert a table between .tx1, .csv and .xlsx (by the names' endings)\n"
                           "  ports              list the serial ports and whether they open\n"
                           "  stats IN [--substance NAME] [--from T] [--to T] [--json]\n"
                           "                     each substance's figures: readings, extremes, averages, episodes\n"
                           "  episodes IN [--substance NAME] [--from T] [--to T] [--json]\n"
                           "                     the threshold episodes\n"
                           "  report IN --out FILE.pdf [--substance NAME] [--from T] [--to T]\n"
                           "                     the analysis as a PDF report\n"
                           "  history import FILE... | list | export [--instrument NAME] [--substance NAME]\n"
                           "          [--from T] [--to T] [--out FILE]   (each with [--db URL])\n"
                           "                     the archive history kept across downloads\n"
                           "\n"
                           "Options:\n"
                           "  --help             show this help\n"
                           "  --version          show the version\n"
                           "\n"
                           "Without --out a table goes to standard output in the .tx1 line format.\n"
                           "Exit codes: 0 done, 2 usage, 3 port set-up failure, 4 wrong-length or damaged reply,\n"
                           "5 bad input or output file or history database, 130 interrupted.\n";
}  // namespace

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
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return cli::Usage;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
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
    std::fprintf(stderr, "gasarchive-cli: unknown command '%s'\n\n%s", qPrintable(command), kUsage);
    return cli::Usage;
}
