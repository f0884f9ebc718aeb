#pragma once
// The unplug fault's act: the device goes away as a USB adapter's does when its cable
// is pulled. The terminal is closed (the program's open port hangs up and its device
// node goes) and the link that named it is removed.
#include "sim/Pty.h"

#include <string>

// Closes pty and removes *link, then forgets the link: a simulator started later under
// the same name (the adapter plugged in again) keeps it when this one ends.
void Unplug(Pty* pty, std::string* link);
