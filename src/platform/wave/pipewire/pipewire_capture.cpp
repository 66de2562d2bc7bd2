// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/pipewire_capture.h"

#include "platform/wave/capture_writer.h"
#include "platform/wave/driver.h"
#include "platform/wave/mono_mix.h"
#include "platform/wave/pipewire/pipewire_graph.h"
#include "platform/wave/pipewire/source_target.h"
#include "platform/wave/stall_watch.h"

#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr WORD kBitsUnsigned8 = 8;
constexpr WORD kBitsSigned16 = 16;
constexpr DWORD kHighestRate = 384'000;
// Room for the one format the stream offers.
constexpr std::size_t kFormatBytes = 1024;
// The stream's role, as the session manager's policies read it: a tool that analyses sound, as
// audio production software does. Not communication, which may duck other programs or add
// echo cancelling, and not music or a movie, which are playback.
constexpr const char* kMediaRole = "Production";
// How long the session manager may take to link a new stream to its source. It links one in
// milliseconds; a graph without a session manager, or one that finds no source for the stream,
// links none, and the program then records through PulseAudio instead, within the second a
// Start may take.
constexpr std::chrono::milliseconds kLinkLimit { 400 };

// What the stream asks the graph for: mono is recorded as 16-bit stereo and mixed by the driver
// (mono_mix.h); any other PCM format as it is. Nothing for a format the driver cannot record.
std::optional<spa_audio_info_raw> recordedFormat(const WAVEFORMATEX& format)
{
    const bool sampleSize
        = format.wBitsPerSample == kBitsUnsigned8 || format.wBitsPerSample == kBitsSigned16;
    if (format.wFormatTag != WAVE_FORMAT_PCM || !sampleSize || format.nChannels == 0
        || format.nChannels > SPA_AUDIO_MAX_CHANNELS || format.nSamplesPerSec == 0
        || format.nSamplesPerSec > kHighestRate
        || format.nBlockAlign != format.nChannels * format.wBitsPerSample / CHAR_BIT)
        return std::nullopt;
    spa_audio_info_raw recorded {};
    recorded.rate = format.nSamplesPerSec;
    recorded.channels = format.nChannels == 1 ? kMixedChannels : format.nChannels;
    recorded.format = format.nChannels == 1 || format.wBitsPerSample == kBitsSigned16
        ? SPA_AUDIO_FORMAT_S16_LE
        : SPA_AUDIO_FORMAT_U8;
    if (recorded.channels == kMixedChannels) {
        recorded.position[0] = SPA_AUDIO_CHANNEL_FL;
        recorded.position[1] = SPA_AUDIO_CHANNEL_FR;
    } else {
        recorded.flags = SPA_AUDIO_FLAG_UNPOSITIONED;
    }
    return recorded;
}

bool settled(pw_stream_state state)
{
    return state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING
        || state == PW_STREAM_STATE_ERROR;
}

} // namespace

PipeWireCapture::PipeWireCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient& client)
    : client_(client)
    , queue_(handle, std::move(done))
    , session_(client, [this] { lose(MMSYSERR_NODRIVER); })
{
    streamEvents_.version = PW_VERSION_STREAM_EVENTS;
    streamEvents_.state_changed = &PipeWireCapture::onStateChanged;
    streamEvents_.process = &PipeWireCapture::onProcess;
}

PipeWireCapture::~PipeWireCapture()
{
    if (stream_) {
        // Destroying the stream takes it off the data thread: no cycle reaches it afterwards.
        PipeWireLock lock(session_);
        spa_hook_remove(&streamListener_);
        pw_stream_destroy(stream_);
    }
    session_.stop();
    for (spa_source* source : { watch_, handedOver_ })
        if (source)
            pw_loop_destroy_source(pw_thread_loop_get_loop(session_.loop()), source);
    queue_.close();
}

MMRESULT PipeWireCapture::open(const WAVEFORMATEX& format)
{
    auto recorded = recordedFormat(format);
    if (!recorded)
        return WAVERR_BADFORMAT;
    monoBits_ = format.nChannels == 1 ? format.wBitsPerSample : 0;
    if (const MMRESULT connected = session_.connect(); connected != MMSYSERR_NOERROR)
        return connected;

    PipeWireLock lock(session_);
    handedOver_ = pw_loop_add_event(
        pw_thread_loop_get_loop(session_.loop()), &PipeWireCapture::onHandedOver, this);
    if (!handedOver_)
        return MMSYSERR_NOMEM;
    PipeWireGraph graph(session_);
    if (!graph.watch())
        return session_.lost() ? MMSYSERR_NODRIVER : MMSYSERR_ERROR;
    // A PipeWire that runs for video only, beside PulseAudio, has nothing to record from.
    if (!graph.carriesAudio())
        return MMSYSERR_NODRIVER;
    if (const MMRESULT connected = connectStream(*recorded); connected != MMSYSERR_NOERROR)
        return connected;
    const bool answered = session_.waitUntil([this] { return settled(state()); });
    if (session_.lost())
        return MMSYSERR_NODRIVER;
    if (!answered)
        return MMSYSERR_ERROR;
    // The session manager links the stream to its source, or fails it when it finds none. A
    // stream that stays unlinked would record nothing: the sound is elsewhere.
    const std::uint32_t node = pw_stream_get_node_id(stream_);
    session_.waitUntil(
        [&] { return state() == PW_STREAM_STATE_ERROR || graph.linksInto(node); }, kLinkLimit);
    if (session_.lost() || !graph.linksInto(node))
        return MMSYSERR_NODRIVER;
    linked_ = true;
    return MMSYSERR_NOERROR;
}

MMRESULT PipeWireCapture::connectStream(spa_audio_info_raw recorded)
{
    pw_properties* properties = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY,
        "Capture", PW_KEY_MEDIA_ROLE, kMediaRole, PW_KEY_MEDIA_NAME, client_.name.c_str(), nullptr);
    if (!properties)
        return MMSYSERR_NOMEM;
    // The desktop's sound settings show the stream under the program's own name and icon.
    setClientProperties(properties, client_);
    // The source a user names for the program in its environment, as for the PulseAudio driver;
    // the session manager links the stream to the default source otherwise.
    if (const char* source = std::getenv("PULSE_SOURCE"))
        setRecordedSource(properties, source);
    stream_ = pw_stream_new(session_.core(), client_.name.c_str(), properties);
    if (!stream_)
        return MMSYSERR_ERROR;
    pw_stream_add_listener(stream_, &streamListener_, &streamEvents_, this);

    std::array<std::uint8_t, kFormatBytes> formatBytes {};
    spa_pod_builder builder {};
    spa_pod_builder_init(&builder, formatBytes.data(), formatBytes.size());
    const spa_pod* offered[]
        = { spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &recorded) };
    // The capture callback runs on the data thread, as each cycle ends, and hands the cycle's
    // sound over to the loop thread (cycle_handover.h).
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT
        | PW_STREAM_FLAG_INACTIVE | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY, flags, offered, 1) < 0)
        return MMSYSERR_ERROR;
    return MMSYSERR_NOERROR;
}

pw_stream_state PipeWireCapture::state() const { return pw_stream_get_state(stream_, nullptr); }

MMRESULT PipeWireCapture::start()
{
    PipeWireLock lock(session_);
    if (const MMRESULT lost = queue_.lostReason(); lost != MMSYSERR_NOERROR)
        return lost;
    if (session_.lost() || pw_stream_set_active(stream_, true) < 0)
        return MMSYSERR_NODRIVER;
    lastProgress_ = now();
    if (!watch_) {
        watch_ = pw_loop_add_timer(
            pw_thread_loop_get_loop(session_.loop()), &PipeWireCapture::onWatch, this);
        if (!watch_)
            return MMSYSERR_NOMEM;
        armWatch(lastProgress_.load() + kStallWatchInterval);
    }
    return MMSYSERR_NOERROR;
}

void PipeWireCapture::onStateChanged(
    void* self, pw_stream_state, pw_stream_state state, const char*)
{
    auto* capture = static_cast<PipeWireCapture*>(self);
    // A linked stream that falls back to unconnected was taken away from outside (its node
    // destroyed): the device is gone at once, not when a wait for sound runs out.
    const bool removed = capture->linked_ && state == PW_STREAM_STATE_UNCONNECTED;
    if (state == PW_STREAM_STATE_ERROR || removed)
        capture->lose(MMSYSERR_NODRIVER);
    capture->session_.signal();
}

void PipeWireCapture::onProcess(void* self)
{
    auto* capture = static_cast<PipeWireCapture*>(self);
    // Takes every cycle the stream holds: one left behind would keep every later block a cycle
    // late.
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(capture->stream_)) {
        capture->take(*buffer->buffer);
        pw_stream_queue_buffer(capture->stream_, buffer);
    }
    if (capture->handover_.wakeDue())
        pw_loop_signal_event(pw_thread_loop_get_loop(capture->session_.loop()), capture->handedOver_);
}

void PipeWireCapture::take(const spa_buffer& cycle)
{
    if (cycle.n_datas == 0 || !cycle.datas[0].chunk)
        return;
    const spa_data& data = cycle.datas[0];
    const std::uint32_t offset = std::min(data.chunk->offset, data.maxsize);
    const std::uint32_t bytes = std::min(data.chunk->size, data.maxsize - offset);
    if (bytes == 0)
        return;
    // A cycle without memory is written as silence, so the buffers keep time.
    const void* samples = data.data ? static_cast<const std::byte*>(data.data) + offset : nullptr;
    writeCaptured(handover_, samples, bytes, monoBits_, mixed_);
    lastProgress_ = now();
}

void PipeWireCapture::onHandedOver(void* self, std::uint64_t)
{
    auto* capture = static_cast<PipeWireCapture*>(self);
    // Asks to be woken when the head buffer can be completed, then looks once more: sound the
    // data thread wrote meanwhile, under the earlier request, would otherwise wait a cycle.
    do {
        capture->handover_.readAll(
            [capture](const std::byte* data, std::size_t bytes) { capture->queue_.write(data, bytes); });
        capture->handover_.wakeAt(capture->queue_.bytesToCompletion());
    } while (capture->handover_.wakeDue());
}

void PipeWireCapture::onWatch(void* self, std::uint64_t)
{
    auto* capture = static_cast<PipeWireCapture*>(self);
    if (capture->queue_.lostReason() != MMSYSERR_NOERROR)
        return; // nothing left to watch
    const StallLook look
        = lookForStall(now(), capture->lastProgress_, capture->queue_.queuedCount() > 0);
    if (look.stalled) {
        capture->lose(MMSYSERR_ERROR);
        return;
    }
    capture->lastProgress_ = look.lastProgress;
    capture->armWatch(look.next);
}

void PipeWireCapture::lose(MMRESULT reason) { queue_.fail(reason); }

void PipeWireCapture::armWatch(Nanoseconds at)
{
    timespec value {};
    value.tv_sec = at.count() / kNanosecondsPerSecond;
    value.tv_nsec = at.count() % kNanosecondsPerSecond;
    pw_loop_update_timer(pw_thread_loop_get_loop(session_.loop()), watch_, &value, nullptr, true);
}

PipeWireCapture::Nanoseconds PipeWireCapture::now()
{
    // The clock of the loop's timers.
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return std::chrono::nanoseconds(time.tv_sec * kNanosecondsPerSecond + time.tv_nsec);
}
