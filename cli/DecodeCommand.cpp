#include "cli/Commands.h"
#include <cstdio>

int cli::RunDecode(const QStringList&)
{
    std::fputs("not built yet\n", stderr);
    return Usage;
}
