// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private connection to the PipeWire daemon: a loop thread of its own, a context and the core
// proxy. Each open device of the PipeWire driver has one, so a lost daemon ends exactly the work
// that used it.
//
// Threads. connect(), stop() and the destructor are called on the owner's thread without the
// lock. The waits are called with the lock held (PipeWireLock) on the owner's thread; the loop
// thread runs the library's callbacks with the lock held, and a callback that changes what a
// waiter waits for calls signal(). The context's data thread (where a stream's realtime callbacks
// run) is the library's own.

#include "platform/wave/wave_client.h"
#include "platform/wave/wave_types.h"

#include <pipewire/pipewire.h>

#include <chrono>
#include <ctime>
#include <functional>

// Sets the client's name, desktop entry id and icon name in the properties, as the connection
// and its streams carry them.
void setClientProperties(pw_properties* properties, const WaveClient& client);

class PipeWireSession {
public:
    // What to do when the daemon goes away: called once, on the loop thread with the lock held.
    using LostHandler = std::function<void()>;

    // The client names the connection in the graph: name, desktop entry id and icon.
    PipeWireSession(const WaveClient& client, LostHandler lost);
    ~PipeWireSession();
    PipeWireSession(const PipeWireSession&) = delete;
    PipeWireSession& operator=(const PipeWireSession&) = delete;

    // Starts the loop thread and connects to the daemon on the session's socket, without
    // starting one, then makes a round trip. 0 once the daemon has answered; MMSYSERR_NODRIVER
    // when no daemon listens on the socket or the library has no client modules to reach one
    // with, MMSYSERR_ERROR when it does not answer in time, MMSYSERR_NOMEM when the library
    // cannot set up otherwise. The connection's waits, this one and the later ones, all end
    // kServerAnswerLimit after the call.
    MMRESULT connect();
    // Stops the loop thread: no callback of the loop runs after it returns. Idempotent.
    void stop();

    pw_thread_loop* loop() const { return loop_; }
    pw_core* core() const { return core_; }
    // Lock held. Whether the daemon has gone away.
    bool lost() const { return lost_; }

    // Lock held. Waits until done() is true, the daemon goes away or the connection's time is up
    // (see connect); returns done().
    bool waitUntil(const std::function<bool()>& done);
    // Lock held. The same, but gives up once the limit has passed, if that comes first.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Lock held. Waits until the daemon has answered everything asked of it before; false when it
    // does not within the connection's time.
    bool roundTrip();
    // Wakes the waiters (from callbacks on the loop thread).
    void signal();

private:
    bool waitUntil(const std::function<bool()>& done, timespec end);
    static void onCoreDone(void* self, uint32_t id, int seq);
    static void onCoreError(void* self, uint32_t id, int seq, int result, const char* message);

    const WaveClient client_;
    const LostHandler lostHandler_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    spa_hook coreListener_ {}; // listening from the moment core_ is made
    pw_core_events coreEvents_ {};
    bool running_ = false;
    bool lost_ = false;
    int syncSeq_ = -1;
    bool answered_ = false;
    timespec deadline_ {}; // the end of every wait, on the loop's clock
};

// Holds the lock of a session's loop for a scope.
class PipeWireLock {
public:
    explicit PipeWireLock(const PipeWireSession& session)
        : loop_(session.loop())
    {
        pw_thread_loop_lock(loop_);
    }
    ~PipeWireLock() { pw_thread_loop_unlock(loop_); }
    PipeWireLock(const PipeWireLock&) = delete;
    PipeWireLock& operator=(const PipeWireLock&) = delete;

private:
    pw_thread_loop* loop_;
};
