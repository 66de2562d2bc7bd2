// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private connection to the PulseAudio server: its own loop thread (pulse_loop.h) and context.
// The capture stream of one open device and each capability query use one of these, so a lost
// server ends exactly the work that used it.
//
// Threads. connect() and the destructor are called on the owner's thread without the lock. The
// waits are called with the lock held (PulseLock) on the owner's thread; the loop thread runs the
// library's callbacks, also with the lock held, and a callback that changes what a waiter waits
// for calls signal().

#include "platform/wave/pulse/pulse_loop.h"
#include "platform/wave/wave_client.h"
#include "platform/wave/wave_types.h"

#include <pulse/pulseaudio.h>

#include <functional>
#include <string>

// How long connecting and everything asked on the connection right afterwards may take together
// before we give up on the server. The window waits for it (Start's open, the capabilities
// report), so a server that stopped answering must not hold it for a second; a working one answers
// in milliseconds.
constexpr pa_usec_t kServerAnswerLimit = 750 * PA_USEC_PER_MSEC;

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

    PulseLoop& loop() { return loop_; }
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
    PulseLoop loop_;
    pa_context* context_ = nullptr;
    bool timedOut_ = false;
    pa_usec_t deadline_ = 0; // the end of every wait, on the library's real-time clock
};
