#pragma once
// The simulator's end of the wire: a pseudo-terminal whose slave side the program
// opens as its serial port. The simulator holds a slave handle of its own, so the
// program can open and close the port again and again without the terminal hanging up.
#include <string>

struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;  // the slave's device path
};

// Opens a raw-mode pseudo-terminal; on failure returns false with a message in *error.
bool OpenPty(Pty* pty, std::string* error);
void ClosePty(Pty* pty);

// Points link at target (replacing an old symbolic link there, never another file).
bool MakeLink(const std::string& link, const std::string& target, std::string* error);
