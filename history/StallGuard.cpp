/*
 * A single thread, started by the first Arm that has a socket, sleeps until the deadline and shuts
 * the socket down if still armed then. Watch therefore comes before Arm. Once it has fired the
 * thread ends, and a later Arm starts no other.
 */
#include "history/StallGuard.h"

#include <dlfcn.h>
#include <sys/socket.h>

StallGuard::~StallGuard()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void StallGuard::Arm(std::chrono::milliseconds limit)
{
    if (socket_ < 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + limit;
        armed_ = true;
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

void StallGuard::Disarm()
{
    const std::lock_guard lock(mutex_);
    // No wake-up is needed: at the old deadline the thread finds the flag cleared and returns to
    // an untimed wait.
    armed_ = false;
}

bool StallGuard::Fired() const
{
    const std::lock_guard lock(mutex_);
    return fired_;
}

void StallGuard::Run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_ && !fired_) {
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        // Arm may move the deadline while a timed-out wait is getting the lock back, so the clock
        // is checked against the current one.
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !stopping_
            && std::chrono::steady_clock::now() >= deadline_) {
            // The waiting call sees the connection closed; the socket stays open until
            // the driver closes it, so its number is never another file's meanwhile.
            ::shutdown(socket_, SHUT_RDWR);
            fired_ = true;
        }
    }
}

int PostgresSocketOf(void* pgconn)
{
    if (!pgconn)
        return -1;
    using SocketFunction = int (*)(const void*);
    // Looked up once, a null result kept too; RTLD_NOLOAD finds the library only if already
    // loaded.
    static const SocketFunction socketOf = [] {
        void* libpq = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        return libpq ? reinterpret_cast<SocketFunction>(::dlsym(libpq, "PQsocket")) : nullptr;
    }();
    return socketOf ? socketOf(pgconn) : -1;
}
