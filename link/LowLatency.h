#pragma once
// The serial driver's low-latency mode (the ASYNC_LOW_LATENCY flag of the serial ioctl).
// On an FTDI adapter it sets the chip's latency timer to 1 ms: without it the chip holds
// each partly filled packet for 16 ms, which is most of a reply's time at 115,200 baud.
// Drivers that do not offer the ioctl (a pseudo-terminal, a CDC-ACM device) refuse it,
// and nothing changes.
enum class LowLatency {
    NotOffered,  // the driver has no such mode, or refused it
    AlreadyOn,   // it was on before we came
    Enabled,     // we turned it on; Restore turns it off again
};

class LowLatencyMode {
public:
    // Asks the driver behind the open file descriptor fd for low latency.
    LowLatency Enable(int fd);
    // Puts back what Enable changed, on the same descriptor, before it is closed.
    void Restore();
    LowLatency State() const { return state_; }

private:
    int fd_ = -1;
    LowLatency state_ = LowLatency::NotOffered;
};

// "on (asked for on opening; put back on closing)", for the wire trace.
const char* LowLatencyText(LowLatency state);
