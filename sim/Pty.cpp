/*
 * Opens and closes raw pseudo-terminals and gives them a stable name through a symbolic link.
 * OpenPty fills in the Pty only after both sides are open, closing what it had opened on failure.
 */
#include "sim/Pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

bool OpenPty(Pty* pty, std::string* error)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        *error = std::string("posix_openpt: ") + std::strerror(errno);
        // The message is built before this close, which may overwrite errno.
        if (master >= 0)
            close(master);
        return false;
    }
    const char* name = ptsname(master);
    const int slave = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0) {
        *error = std::string("cannot open the terminal's slave side: ") + std::strerror(errno);
        close(master);
        return false;
    }
    termios tio{};
    tcgetattr(slave, &tio);
    // Without raw mode the terminal would echo, translate or interpret some of the binary bytes.
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    pty->master = master;
    pty->slave = slave;
    pty->path = name;
    return true;
}

void ClosePty(Pty* pty)
{
    if (pty->master >= 0)
        close(pty->master);
    if (pty->slave >= 0)
        close(pty->slave);
    // Marks both as closed, so a second call does nothing.
    pty->master = pty->slave = -1;
}

bool MakeLink(const std::string& link, const std::string& target, std::string* error)
{
    struct stat st {};
    // lstat sees the link itself, so one whose target is gone is still found and replaced.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            *error = link + " exists and is not a symbolic link";
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        *error = "symlink " + link + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
