// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse/pulse_loop.h"

#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <system_error>

namespace {

// Shown by the system's tools for the loop's thread (at most 15 characters).
constexpr const char* kThreadName = "pulse-loop";

} // namespace

PulseLoop::PulseLoop()
    : mainloop_(pa_mainloop_new())
{
    if (mainloop_)
        pa_mainloop_set_poll_func(mainloop_, &PulseLoop::onPoll, this);
}

PulseLoop::~PulseLoop()
{
    stop();
    if (mainloop_)
        pa_mainloop_free(mainloop_);
}

bool PulseLoop::start()
{
    if (!mainloop_)
        return false;
    try {
        thread_ = std::thread([this] {
            pthread_setname_np(pthread_self(), kThreadName);
            // Held for the whole run and given up only inside pollAfterQuietTime, so the library's
            // callbacks run with the lock held.
            std::lock_guard lock(mutex_);
            pa_mainloop_run(mainloop_, nullptr);
        });
    } catch (const std::system_error&) {
        return false; // no thread to be had
    }
    return true;
}

void PulseLoop::stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        pa_mainloop_quit(mainloop_, 0);
        interruptQuietTime();
    }
    // Joined outside the lock's scope: the loop thread must take the mutex again to come back from
    // its poll and see the quit.
    thread_.join();
}

void PulseLoop::lock() { mutex_.lock(); }

// Ends a quiet time under way, so what the owner asked for under the lock is served at once. If
// the thread is not in one, the flag makes it skip the next.
void PulseLoop::unlock()
{
    interruptQuietTime();
    mutex_.unlock();
}

void PulseLoop::wait()
{
    interruptQuietTime();
    // The caller holds the mutex already and keeps it afterwards, hence adopt and release. It can
    // wake without a signal, so callers check their condition again.
    std::unique_lock lock(mutex_, std::adopt_lock);
    signalled_.wait(lock);
    lock.release();
}

void PulseLoop::signal() { signalled_.notify_all(); }

void PulseLoop::interruptQuietTime()
{
    ownerHasActed_ = true;
    ownerActed_.notify_one();
}

int PulseLoop::onPoll(struct pollfd* fds, unsigned long count, int timeoutMs, void* self)
{
    return static_cast<PulseLoop*>(self)->pollAfterQuietTime(fds, count, timeoutMs);
}

int PulseLoop::pollAfterQuietTime(struct pollfd* fds, unsigned long count, int timeoutMs)
{
    std::unique_lock lock(mutex_, std::adopt_lock);
    std::chrono::microseconds quiet = quietTime_ ? quietTime_() : std::chrono::microseconds {};
    // The sleep may not outlast the library's next timer: a quiet time of 40 ms with a timeout of
    // 10 gives 10 ms. A negative timeout means no timer and sets no bound.
    if (timeoutMs >= 0)
        quiet = std::min<std::chrono::microseconds>(quiet, std::chrono::milliseconds(timeoutMs));
    if (quiet.count() > 0 && !ownerHasActed_) {
        // Only once caught up: what is ready now is handled now.
        if (const int ready = ::poll(fds, count, 0); ready != 0) {
            lock.release();
            return ready;
        }
        const auto began = Clock::now();
        ownerActed_.wait_for(lock, quiet, [this] { return ownerHasActed_; });
        if (timeoutMs > 0) {
            const auto slept
                = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
            // A timeout of 30 after 12.7 ms asleep leaves 18, as the part millisecond is dropped.
            // It stops at 0 because a negative value would make poll wait without end.
            timeoutMs = std::max(0, timeoutMs - static_cast<int>(slept.count()));
        }
    }
    // Cleared before the mutex is given up, so an owner acting during the poll below is remembered
    // for the next round.
    ownerHasActed_ = false;
    lock.unlock();
    const int ready = ::poll(fds, count, timeoutMs);
    lock.lock();
    lock.release();
    return ready;
}
