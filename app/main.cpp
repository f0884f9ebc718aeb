// gasarchive: the window program.
#include "app/StartUp.h"
#include "common/RuntimeFolder.h"

#include <cstdio>
#include <cstring>

namespace {
const char kUsage[] = "Usage: gasarchive [--version] [--help] [Qt options such as -platform NAME]\n"
                      "The window program of GasArchive: downloads the gas analyser's archive over a serial port,\n"
                      "shows it as a table and a chart, saves, opens and exports tables.\n"
                      "Settings: settings.ini beside the program, or ~/.config/GasArchive/settings.ini for an\n"
                      "installed one; GASARCHIVE_SETTINGS names another file.\n";
}  // namespace

int main(int argc, char* argv[])
{
    // Answered before the application object exists: it would need a display, and the
    // start-up would probe every serial port.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("gasarchive %s\n", GA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    PrepareRuntimeFolder();
    return RunGasArchive(argc, argv);
}
