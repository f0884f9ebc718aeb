#pragma once
// Ends a PostgreSQL connection whose server stops answering. A server that is up but
// stopped (a frozen host, a process stopped by a signal, a full disk) still has its
// host acknowledge every packet, so neither the server's own statement_timeout nor
// TCP's keep-alives ever end the wait: the statement would wait for ever. The guard
// watches the connection from a thread of its own: armed as a statement goes to the
// server, it shuts the connection's socket down once the limit has passed without a
// new statement, and the waiting call returns with the connection lost.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class StallGuard {
public:
    StallGuard() = default;
    ~StallGuard();
    StallGuard(const StallGuard&) = delete;
    StallGuard& operator=(const StallGuard&) = delete;

    // The connection's socket (-1: nothing to watch; Arm does nothing).
    void Watch(int socket) { socket_ = socket; }
    // Starts (or starts again) the limit.
    void Arm(std::chrono::milliseconds limit);
    void Disarm();
    // Whether the guard has ended the connection.
    bool Fired() const;

private:
    void Run();

    int socket_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point deadline_{};
    bool armed_ = false;
    bool fired_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The socket of a PostgreSQL connection, from the driver's handle (a PGconn*): -1 when
// it cannot be had. libpq is asked at run time, as loaded by Qt's driver: the program
// does not depend on it.
int PostgresSocketOf(void* pgconn);
