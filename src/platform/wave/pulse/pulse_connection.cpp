// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse/pulse_connection.h"

namespace {

// Shown by the system's tools for the loop's thread (at most 15 characters).
constexpr const char* kLoopThreadName = "pulse-loop";

} // namespace

PulseConnection::PulseConnection(WaveClient client)
    : client_(std::move(client))
    , loop_(pa_threaded_mainloop_new())
{
    if (loop_)
        pa_threaded_mainloop_set_name(loop_, kLoopThreadName);
}

// The loop thread must be gone before the context is taken apart, because this runs without the
// lock. The state callback is cleared first since disconnecting reports the context's end
// synchronously. The loop is freed last: the context works through its api until released.
PulseConnection::~PulseConnection()
{
    stop();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_)
        pa_threaded_mainloop_free(loop_);
}

MMRESULT PulseConnection::connect()
{
    deadline_ = pa_rtclock_now() + std::chrono::microseconds(kServerAnswerLimit).count();
    if (!loop_)
        return MMSYSERR_NOMEM;
    // The new context takes its own copy of the properties, so the list is freed whether or not
    // the context could be made.
    pa_proplist* names = pa_proplist_new();
    pa_proplist_sets(names, PA_PROP_APPLICATION_NAME, client_.name.c_str());
    if (!client_.id.empty())
        pa_proplist_sets(names, PA_PROP_APPLICATION_ID, client_.id.c_str());
    if (!client_.iconName.empty())
        pa_proplist_sets(names, PA_PROP_APPLICATION_ICON_NAME, client_.iconName.c_str());
    context_ = pa_context_new_with_proplist(api(), nullptr, names);
    pa_proplist_free(names);
    if (!context_)
        return MMSYSERR_NOMEM;
    // Set before the connection begins, so that no change of state goes by without waking the wait
    // below.
    pa_context_set_state_callback(context_, &PulseConnection::onContextState, this);
    if (pa_threaded_mainloop_start(loop_) < 0)
        return MMSYSERR_NOMEM; // no thread to be had

    // The loop thread runs from here on, so every further call on the context needs the lock.
    PulseLock lock(loop_);
    // Never start a server of our own: the program records from the one the desktop runs.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return MMSYSERR_NODRIVER;
    // A refusal also counts as an answer: a failed context ends the wait with true, and the last
    // check turns it into MMSYSERR_NODRIVER. False is left for a server still silent at the
    // deadline.
    const bool answered = waitUntil([this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!answered)
        return MMSYSERR_ERROR;
    return pa_context_get_state(context_) == PA_CONTEXT_READY ? MMSYSERR_NOERROR
                                                              : MMSYSERR_NODRIVER;
}

void PulseConnection::stop()
{
    if (loop_)
        pa_threaded_mainloop_stop(loop_);
}

// Every wait works towards the deadline connect set, so a later one gets only the time left. When
// that has passed, done() is still asked but nothing sleeps.
bool PulseConnection::waitUntil(const std::function<bool()>& done)
{
    timedOut_ = pa_rtclock_now() >= deadline_;
    pa_time_event* timer
        = pa_context_rttime_new(context_, deadline_, &PulseConnection::onTimeout, this);
    // The library gives up the lock while it sleeps here, which lets callbacks run. One signal
    // serves every kind of event, so the conditions are looked at again after each wake-up.
    while (!done() && !timedOut_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        pa_threaded_mainloop_wait(loop_);
    if (timer)
        api()->time_free(timer);
    // Asked afresh, so a result that came together with the timeout still counts.
    return done();
}

bool PulseConnection::finish(pa_operation* operation)
{
    if (!operation)
        return false;
    // Without this callback the end of the operation would wake nobody, and the wait would last
    // until the deadline.
    pa_operation_set_state_callback(
        operation, [](pa_operation*, void* self) { static_cast<PulseConnection*>(self)->signal(); },
        this);
    const bool finished = waitUntil(
        [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    const bool succeeded = finished && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    if (!finished)
        pa_operation_cancel(operation);
    // The library may keep a reference of its own, so the callback goes before ours is released.
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    pa_operation_unref(operation);
    return succeeded;
}

void PulseConnection::signal() { pa_threaded_mainloop_signal(loop_, 0); }

void PulseConnection::onContextState(pa_context*, void* self)
{
    static_cast<PulseConnection*>(self)->signal();
}

void PulseConnection::onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto* connection = static_cast<PulseConnection*>(self);
    connection->timedOut_ = true;
    connection->signal();
}
