// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private connection to the PulseAudio server: its own loop thread (the library's threaded
// mainloop) and context. The capture stream of one open device and each capability query use one
// of these, so a lost server ends exactly the work that used it.
//
// Threads. connect(), stop() and the destructor are called on the owner's thread without the
// lock. The waits are called with the lock held (PulseLock) on the owner's thread; the loop thread
// runs the library's callbacks, also with the lock held, and a callback that changes what a
// waiter waits for calls signal().

#include "platform/wave/driver.h"
#include "platform/wave/wave_client.h"
#include "platform/wave/wave_types.h"

#include <pulse/pulseaudio.h>

#include <functional>
#include <string>

class PulseConnection {
public:
    // The client names the connection to the server: name, desktop entry id and icon.
    explicit PulseConnection(WaveClient client);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Starts the loop thread and connects to the server without starting one. 0 once the
    // server has answered; MMSYSERR_NODRIVER when no server can be reached, MMSYSERR_ERROR when it
    // does not answer in time, MMSYSERR_NOMEM when the library cannot set up. The connection's
    // waits, this one and the later ones, all end kServerAnswerLimit after the call.
    MMRESULT connect();
    // Stops the loop thread: no callback runs after it returns. Idempotent.
    void stop();

    // The loop, made with the connection: null only when the library could not make one, which
    // connect reports. api() is its interface for timers, for a loop that exists.
    pa_threaded_mainloop* loop() const { return loop_; }
    pa_mainloop_api* api() const { return pa_threaded_mainloop_get_api(loop_); }
    pa_context* context() const { return context_; }

    // Lock held. Waits until done() is true, the context fails or the connection's time is up
    // (see connect); returns done().
    bool waitUntil(const std::function<bool()>& done);
    // Lock held. Waits until the operation (may be null) has finished and releases it; false when
    // it was null, failed, or did not finish in time (then it is cancelled).
    bool finish(pa_operation* operation);
    // Wakes the waiters (from callbacks on the loop thread).
    void signal();

private:
    static void onContextState(pa_context* context, void* self);
    static void onTimeout(
        pa_mainloop_api* api, pa_time_event* event, const struct timeval* time, void* self);

    const WaveClient client_;
    pa_threaded_mainloop* const loop_;
    pa_context* context_ = nullptr;
    bool timedOut_ = false;
    pa_usec_t deadline_ = 0; // the end of every wait, on the library's real-time clock
};

// Holds the lock of a connection's loop for a scope.
class PulseLock {
public:
    explicit PulseLock(pa_threaded_mainloop* loop)
        : loop_(loop)
    {
        pa_threaded_mainloop_lock(loop_);
    }
    ~PulseLock() { pa_threaded_mainloop_unlock(loop_); }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

private:
    pa_threaded_mainloop* const loop_;
};
