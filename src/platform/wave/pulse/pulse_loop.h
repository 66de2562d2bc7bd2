// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A PulseAudio mainloop on a thread of its own, locked and waited on as the library's threaded
// mainloop is, that can also leave the server's messages unread for a while.
//
// The server sends a record stream in small fragments so that the end of a program buffer is not
// kept waiting; waking for every fragment costs the thread a scheduler round trip each. A loop
// given a quiet time asks it before each wait: while nothing is ready to read, it first sleeps
// that long, then handles whatever came in the meantime at once. The owner taking the lock ends
// such a sleep, so calls from the owner's thread are served as promptly as ever.
//
// Threads. lock, unlock and wait are called on the owner's thread; callbacks of the library run
// on the loop's thread with the lock held, and call signal to wake a waiting owner. The quiet
// time is asked on the loop's thread with the lock held.

#include <pulse/mainloop.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class PulseLoop {
public:
    // How long the loop may leave the server's messages unread from now on; zero or less for not
    // at all.
    using QuietTime = std::function<std::chrono::microseconds()>;

    PulseLoop();
    // Stops the thread first.
    ~PulseLoop();
    PulseLoop(const PulseLoop&) = delete;
    PulseLoop& operator=(const PulseLoop&) = delete;

    // Null when the library cannot set up.
    pa_mainloop_api* api() const { return mainloop_ ? pa_mainloop_get_api(mainloop_) : nullptr; }
    // Set before start.
    void setQuietTime(QuietTime quietTime) { quietTime_ = std::move(quietTime); }

    // Starts the thread; false when the library could not set up or no thread could be made.
    bool start();
    // Ends the thread: no callback runs after it returns. Idempotent; called without the lock.
    void stop();

    void lock();
    void unlock();
    // Lock held. Releases it until signal is called (or spuriously), then takes it again.
    void wait();
    // Lock held. Wakes the owner waiting in wait.
    void signal();

private:
    using Clock = std::chrono::steady_clock;

    static int onPoll(struct pollfd* fds, unsigned long count, int timeoutMs, void* self);
    // Called with the lock held, as the library's own poll; sleeps first for the quiet time.
    int pollAfterQuietTime(struct pollfd* fds, unsigned long count, int timeoutMs);
    // Owner's thread, lock held: ends a quiet sleep, so the loop sees what the owner changed.
    void interruptQuietTime();

    pa_mainloop* mainloop_ = nullptr;
    QuietTime quietTime_;
    std::mutex mutex_;
    std::condition_variable signalled_;
    std::condition_variable ownerActed_;
    bool ownerHasActed_ = false;
    std::thread thread_;
};

// Holds the lock of a loop for a scope.
class PulseLock {
public:
    explicit PulseLock(PulseLoop& loop)
        : loop_(loop)
    {
        loop_.lock();
    }
    ~PulseLock() { loop_.unlock(); }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

private:
    PulseLoop& loop_;
};
