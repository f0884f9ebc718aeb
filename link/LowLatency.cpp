/*
 * Switches a serial driver's low-latency flag on and later off again, remembering in state_ and
 * fd_ whether there is anything to undo. Call Enable once before each Restore: a second Enable
 * would find the flag set and report AlreadyOn.
 */
#include "link/LowLatency.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

LowLatency LowLatencyMode::Enable(int fd)
{
    state_ = LowLatency::NotOffered;
#ifdef Q_OS_LINUX
    serial_struct serial{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return state_;
    // fd_ stays unset here, so Restore leaves alone a flag that was on beforehand.
    if (serial.flags & ASYNC_LOW_LATENCY) {
        state_ = LowLatency::AlreadyOn;
        return state_;
    }
    serial.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &serial) != 0)
        return state_;
    fd_ = fd;
    state_ = LowLatency::Enabled;
#else
    (void)fd;
#endif
    return state_;
}

void LowLatencyMode::Restore()
{
#ifdef Q_OS_LINUX
    if (state_ != LowLatency::Enabled || fd_ < 0)
        return;
    // Read afresh: only our flag goes back, whatever else changed meanwhile stays.
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
        serial.flags &= ~ASYNC_LOW_LATENCY;
        ::ioctl(fd_, TIOCSSERIAL, &serial);
    }
#endif
    // Forgetting the descriptor makes a second Restore do nothing.
    fd_ = -1;
    state_ = LowLatency::NotOffered;
}

const char* LowLatencyText(LowLatency state)
{
    switch (state) {
    case LowLatency::Enabled: return "on (asked for on opening, put back on closing)";
    case LowLatency::AlreadyOn: return "on (already)";
    case LowLatency::NotOffered: break;
    }
    return "not offered by the driver";
}
