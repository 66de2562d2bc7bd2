// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse/pulse_capture.h"

#include "platform/wave/capture_writer.h"
#include "platform/wave/mono_mix.h"
#include "platform/wave/stall_watch.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// The library's real-time clock, in microseconds, and the watch's times on it.
pa_usec_t onRealTimeClock(std::chrono::nanoseconds time)
{
    return static_cast<pa_usec_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(time).count());
}
std::chrono::nanoseconds fromRealTimeClock(pa_usec_t time)
{
    return std::chrono::microseconds(time);
}
constexpr std::uint32_t kServerChooses = static_cast<std::uint32_t>(-1);
constexpr WORD kBitsUnsigned8 = 8;
constexpr WORD kBitsSigned16 = 16;

std::optional<pa_sample_spec> sampleSpec(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return std::nullopt;
    pa_sample_spec streamFormat {};
    switch (format.wBitsPerSample) {
    case kBitsUnsigned8:
        streamFormat.format = PA_SAMPLE_U8;
        break;
    case kBitsSigned16:
        streamFormat.format = PA_SAMPLE_S16LE;
        break;
    default:
        return std::nullopt;
    }
    streamFormat.rate = format.nSamplesPerSec;
    streamFormat.channels = static_cast<std::uint8_t>(format.nChannels);
    if (format.nChannels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&streamFormat)
        || format.nBlockAlign != pa_frame_size(&streamFormat))
        return std::nullopt;
    return streamFormat;
}

// What the server is asked to send for the format: mono is recorded as 16-bit stereo and mixed
// by the driver (mono_mix.h); any other format as it is.
pa_sample_spec recordSpec(const pa_sample_spec& format)
{
    if (format.channels != 1)
        return format;
    pa_sample_spec stereo = format;
    stereo.format = PA_SAMPLE_S16LE;
    stereo.channels = static_cast<std::uint8_t>(kMixedChannels);
    return stereo;
}

} // namespace

PulseCapture::PulseCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient& client)
    : streamName_(client.name)
    , queue_(handle, std::move(done))
    , connection_(client)
{
}

PulseCapture::~PulseCapture()
{
    // With the loop thread gone, nothing can call back while the stream is dropped; the
    // callbacks are cleared first because dropping the stream reports its end synchronously.
    connection_.stop();
    if (watch_)
        connection_.api()->time_free(watch_);
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    queue_.close();
}

MMRESULT PulseCapture::open(const WAVEFORMATEX& format)
{
    const auto streamFormat = sampleSpec(format);
    if (!streamFormat)
        return WAVERR_BADFORMAT;
    if (const MMRESULT connected = connection_.connect(); connected != MMSYSERR_NOERROR)
        return connected;

    const pa_sample_spec recorded = recordSpec(*streamFormat);
    monoBits_ = recorded.channels == streamFormat->channels ? 0 : format.wBitsPerSample;
    PulseLock lock(connection_.loop());
    // No channel map: two channels are the front left and right ones.
    stream_ = pa_stream_new(connection_.context(), streamName_.c_str(), &recorded, nullptr);
    if (!stream_)
        return MMSYSERR_ERROR;
    pa_stream_set_state_callback(stream_, &PulseCapture::onStreamState, this);
    pa_stream_set_read_callback(stream_, &PulseCapture::onRead, this);
    pa_buffer_attr attributes {};
    attributes.maxlength = kServerChooses;
    attributes.tlength = kServerChooses;
    attributes.prebuf = kServerChooses;
    attributes.minreq = kServerChooses;
    attributes.fragsize = static_cast<std::uint32_t>(kBlockFrames * pa_frame_size(&recorded));
    const auto flags
        = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    // A null device records from the server's default source.
    if (pa_stream_connect_record(stream_, nullptr, &attributes, flags) < 0)
        return MMSYSERR_ERROR;
    const bool settled = connection_.waitUntil([this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (!settled)
        return MMSYSERR_ERROR;
    if (pa_stream_get_state(stream_) == PA_STREAM_READY)
        return MMSYSERR_NOERROR;
    return pa_context_errno(connection_.context()) == PA_ERR_NOENTITY ? MMSYSERR_BADDEVICEID
                                                                      : MMSYSERR_ERROR;
}

MMRESULT PulseCapture::start()
{
    PulseLock lock(connection_.loop());
    if (const MMRESULT lost = queue_.lostReason(); lost != MMSYSERR_NOERROR)
        return lost;
    pa_operation* uncork = pa_stream_cork(stream_, 0, nullptr, nullptr);
    if (!uncork)
        return MMSYSERR_NODRIVER;
    pa_operation_unref(uncork);
    lastProgress_ = pa_rtclock_now();
    if (!watch_) {
        watch_ = pa_context_rttime_new(connection_.context(),
            lastProgress_ + onRealTimeClock(kStallWatchInterval), &PulseCapture::onWatch, this);
    }
    return MMSYSERR_NOERROR;
}

void PulseCapture::onStreamState(pa_stream* stream, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        capture->queue_.fail(MMSYSERR_NODRIVER);
    capture->connection_.signal();
}

void PulseCapture::onRead(pa_stream* stream, std::size_t readable, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    const void* data = nullptr;
    std::size_t bytes = 0;
    // The library calls this once per message of the server. Takes what the server announced and
    // no more: one more look would only find the stream empty, and every call into the library
    // costs a system call of its own.
    while (readable > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        // A hole in the stream (data null) is written as silence, so the buffers keep time.
        writeCaptured(capture->queue_, data, bytes, capture->monoBits_, capture->mixed_);
        pa_stream_drop(stream);
        capture->lastProgress_ = pa_rtclock_now();
        readable -= std::min(readable, bytes);
    }
}

void PulseCapture::onWatch(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    if (capture->queue_.lostReason() != MMSYSERR_NOERROR)
        return; // nothing left to watch
    const StallLook look = lookForStall(fromRealTimeClock(pa_rtclock_now()),
        fromRealTimeClock(capture->lastProgress_), capture->queue_.queuedCount() > 0);
    if (look.stalled) {
        capture->queue_.fail(MMSYSERR_ERROR);
        return;
    }
    capture->lastProgress_ = onRealTimeClock(look.lastProgress);
    pa_context_rttime_restart(
        capture->connection_.context(), capture->watch_, onRealTimeClock(look.next));
}
