// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One open input device of the PulseAudio driver: a record stream from the server's default
// source on a connection of its own, feeding a CaptureQueue.
//
// Threads. open, start, queue() and the destructor are called on the thread that makes the wave
// calls. The connection's loop thread is the capture thread: it copies what the server sends
// into the queued buffers (CaptureQueue::write), mixing a mono format down from the stereo it
// records (mono_mix.h), and when the stream fails or the server goes away it completes the
// queued buffers (CaptureQueue::fail). It does nothing else.
//
// The server sends small fragments, so that a buffer's last sample is not kept waiting, but the
// capture thread does not wake for each: it lets the fragments gather (PulseLoop's quiet time)
// until the fragment that completes the buffer is due (delivery_forecast.h), takes them together
// and hands the buffer over; when that fragment has not come yet, it waits for it and hands the
// buffer over as it comes. So it wakes once or twice per buffer instead of once per fragment.
//
// A server that stops sending without going away (frozen, stopped by a debugger) must not keep the
// buffers for ever: once capture runs, a watch on the loop thread fails the device with
// MMSYSERR_ERROR when buffers have been queued kStallLimit without any sound. A program that is
// waiting for its buffers (Stop) gives up much sooner, in the queue itself (capture_queue.h).

#include "platform/wave/capture_queue.h"
#include "platform/wave/pulse/delivery_forecast.h"
#include "platform/wave/pulse/pulse_connection.h"
#include "platform/wave/wave_client.h"

#include <array>
#include <chrono>
#include <climits>
#include <cstddef>
#include <optional>
#include <string>


class PulseCapture {
public:
    PulseCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient& client);
    // Stops the capture thread and drops the stream; returns without waiting for the server.
    ~PulseCapture();
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    // Connects and sets up a stream for the format, corked until start. The stream is named
    // after the client. WAVERR_BADFORMAT for a format other than 8- or 16-bit PCM; MMSYSERR_NODRIVER when
    // no server can be reached; MMSYSERR_BADDEVICEID when the server has no default source;
    // MMSYSERR_ERROR when the server fails or refuses otherwise.
    MMRESULT open(const WAVEFORMATEX& format);
    // Uncorks the stream: from now on the server's sound fills the queued buffers. Starts the
    // watch for a stalled server.
    MMRESULT start();
    CaptureQueue& queue() { return queue_; }

private:
    static void onStreamState(pa_stream* stream, void* self);
    static void onRead(pa_stream* stream, std::size_t bytes, void* self);
    static void onWatch(
        pa_mainloop_api* api, pa_time_event* event, const struct timeval* time, void* self);
    // Mixes stereo bytes from the server (null: silence) down to the mono format asked for, into
    // the queue.
    void writeMixed(const void* stereo, std::size_t bytes);
    // Loop thread, lock held: how long the fragments of the buffer being filled may wait unread.
    std::chrono::microseconds quietTime();

    // The server hands over sound in fragments of an eighth of a program buffer (2048 samples),
    // so the last sample of a buffer waits at most 5.8 ms in the server: asked for whole
    // buffers, a server runs its graph in periods of a buffer and keeps a buffer's end up to a
    // block longer. Measured onset to pixels on PipeWire's graph: a quarter buffer leaves the
    // median at 38 ms, an eighth at 30. A fragment is mixed in one step.
    static constexpr std::size_t kFragmentFrames = 256;
    // A quiet time shorter than this saves no wake-up: the thread waits for the next fragment.
    static constexpr std::chrono::milliseconds kShortestQuietTime { 2 };
    // The longest the server's sound is left unread, whatever the buffer's size: a close, or a
    // caller waiting for sound (kWaitWithoutSound), finds what came well before it. A program
    // buffer of 2048 samples never lets the capture thread sleep that long.
    static constexpr std::chrono::milliseconds kLongestQuietTime { 50 };

    const std::string streamName_;
    CaptureQueue queue_;
    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    // Bits per sample of the mono format the driver mixes to; 0 when the server's stream is
    // queued as it comes.
    WORD monoBits_ = 0;
    // The format's bytes per frame, as the queue holds them, and those of what the server sends.
    std::size_t frameBytes_ = 0;
    std::size_t recordedFrameBytes_ = 0;
    // Loop thread: when the server's frames can arrive (set up by open), and whether the loop was
    // last told to let the fragments gather (what it reads next did not arrive as it was read).
    std::optional<DeliveryForecast> forecast_;
    bool gathering_ = false;
    // Loop thread: the mono samples of one step of writeMixed.
    std::array<std::byte, kFragmentFrames * sizeof(std::int16_t)> mixed_ {};
    // Loop thread (or lock held): the watch's timer, and when sound last came or the queue
    // was last seen empty.
    pa_time_event* watch_ = nullptr;
    pa_usec_t lastProgress_ = 0;
};
