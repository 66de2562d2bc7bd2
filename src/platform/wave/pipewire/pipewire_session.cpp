// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/pipewire_session.h"

#include "platform/wave/driver.h"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <mutex>

namespace {

// Shown by the system's tools for the loop's thread and for the library's data thread, where a
// stream's realtime callbacks run (at most 15 characters).
constexpr const char* kThreadName = "pipewire-loop";
constexpr const char* kDataThreadName = "pipewire-data";

void initialiseLibraryOnce()
{
    // Each session's constructor comes through here, possibly on different threads; the flag lets
    // one call run pw_init while the others wait for it to finish.
    static std::once_flag initialised;
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
}

} // namespace

void setClientProperties(pw_properties* properties, const WaveClient& client)
{
    pw_properties_set(properties, PW_KEY_APP_NAME, client.name.c_str());
    if (!client.id.empty())
        pw_properties_set(properties, PW_KEY_APP_ID, client.id.c_str());
    if (!client.iconName.empty())
        pw_properties_set(properties, PW_KEY_APP_ICON_NAME, client.iconName.c_str());
}

PipeWireSession::PipeWireSession(const WaveClient& client, LostHandler lost)
    : client_(client)
    , lostHandler_(std::move(lost))
{
    initialiseLibraryOnce();
    loop_ = pw_thread_loop_new(kThreadName, nullptr);
    coreEvents_.version = PW_VERSION_CORE_EVENTS;
    coreEvents_.done = &PipeWireSession::onCoreDone;
    coreEvents_.error = &PipeWireSession::onCoreError;
}

PipeWireSession::~PipeWireSession()
{
    // The loop thread must end first: the listener and the core are then taken down without the
    // lock, and no callback can reach them or this object. The core goes before its context, and
    // the context before the loop it runs on.
    stop();
    if (core_) {
        spa_hook_remove(&coreListener_);
        pw_core_disconnect(core_);
    }
    if (context_)
        pw_context_destroy(context_);
    if (loop_)
        pw_thread_loop_destroy(loop_);
}

MMRESULT PipeWireSession::connect()
{
    if (!loop_)
        return MMSYSERR_NOMEM;
    pw_thread_loop_get_time(loop_, &deadline_,
        std::chrono::duration_cast<std::chrono::nanoseconds>(kServerAnswerLimit).count());
    pw_properties* properties = pw_properties_new(nullptr, nullptr);
    if (!properties)
        return MMSYSERR_NOMEM;
    setClientProperties(properties, client_);
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), properties, 0);
    // The context loads the library's client modules, which come with PipeWire's daemon, not with
    // the library: without them (a desktop on PulseAudio alone, which has the library for this
    // program only) no daemon can be reached.
    if (!context_)
        return errno == ENOMEM ? MMSYSERR_NOMEM : MMSYSERR_NODRIVER;
    if (spa_thread* data = pw_data_loop_get_thread(pw_context_get_data_loop(context_)))
        pthread_setname_np(reinterpret_cast<pthread_t>(data), kDataThreadName);
    if (pw_thread_loop_start(loop_) < 0)
        return MMSYSERR_NOMEM;
    running_ = true;

    PipeWireLock lock(*this);
    pw_properties* connection = pw_properties_new(nullptr, nullptr);
    if (!connection)
        return MMSYSERR_NOMEM;
    setClientProperties(connection, client_);
    // Never starts a daemon: without one on the socket this fails at once.
    core_ = pw_context_connect(context_, connection, 0);
    if (!core_)
        return errno == ENOMEM ? MMSYSERR_NOMEM : MMSYSERR_NODRIVER;
    pw_core_add_listener(core_, &coreListener_, &coreEvents_, this);
    // A daemon that accepted the connection but is stopped answers nothing: a round trip tells.
    if (!roundTrip())
        return lost_ ? MMSYSERR_NODRIVER : MMSYSERR_ERROR;
    return MMSYSERR_NOERROR;
}

void PipeWireSession::stop()
{
    if (running_)
        pw_thread_loop_stop(loop_);
    running_ = false;
}

bool PipeWireSession::waitUntil(const std::function<bool()>& done)
{
    return waitUntil(done, deadline_);
}

bool PipeWireSession::waitUntil(
    const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    timespec end {};
    pw_thread_loop_get_time(
        loop_, &end, std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count());
    // Seconds decide, and nanoseconds only when the seconds are equal. With the deadline at 12 s
    // 300 ms, an end at 12 s 500 ms is cut to the deadline, while one at 11 s 900 ms stands.
    const bool connectionEndsFirst = deadline_.tv_sec < end.tv_sec
        || (deadline_.tv_sec == end.tv_sec && deadline_.tv_nsec < end.tv_nsec);
    return waitUntil(done, connectionEndsFirst ? deadline_ : end);
}

bool PipeWireSession::waitUntil(const std::function<bool()>& done, timespec end)
{
    // A signal may be meant for another condition, so each wake-up tests again. The wait releases
    // the lock while it sleeps, which lets the callbacks run. The last done() also counts a
    // condition that came true just as time ran out.
    while (!done() && !lost_) {
        if (pw_thread_loop_timed_wait_full(loop_, &end) == -ETIMEDOUT)
            break;
    }
    return done();
}

bool PipeWireSession::roundTrip()
{
    // The lock keeps onCoreDone out until the wait begins, so the answer cannot arrive before
    // syncSeq_ holds its number.
    answered_ = false;
    syncSeq_ = pw_core_sync(core_, PW_ID_CORE, 0);
    return waitUntil([this] { return answered_; });
}

void PipeWireSession::signal() { pw_thread_loop_signal(loop_, false); }

void PipeWireSession::onCoreDone(void* self, uint32_t id, int seq)
{
    auto* session = static_cast<PipeWireSession*>(self);
    // A late answer to an earlier round trip that timed out carries another number and does not
    // end the current wait.
    if (id == PW_ID_CORE && seq == session->syncSeq_) {
        session->answered_ = true;
        session->signal();
    }
}

void PipeWireSession::onCoreError(void* self, uint32_t id, int, int result, const char*)
{
    auto* session = static_cast<PipeWireSession*>(self);
    // A broken pipe on the core is the daemon gone; other errors belong to the objects named.
    if (id != PW_ID_CORE || result != -EPIPE || session->lost_)
        return;
    // Set before the handler and the signal: woken waiters find it true and give up, and a
    // repeated error returns above without calling the handler again.
    session->lost_ = true;
    if (session->lostHandler_)
        session->lostHandler_();
    session->signal();
}
