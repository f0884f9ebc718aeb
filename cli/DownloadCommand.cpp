#include "cli/Commands.h"
#include <cstdio>

int cli::RunDownload(const QStringList&)
{
    std::fputs("not built yet\n", stderr);
    return Usage;
}
