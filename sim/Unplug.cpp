/*
 * Closes the terminal, then removes its link if one is named.
 */
#include "sim/Unplug.h"

#include <unistd.h>

void Unplug(Pty* pty, std::string* link)
{
    ClosePty(pty);
    if (!link->empty())
        unlink(link->c_str());
    link->clear();
}
