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
// The server sends the stream in fragments of one program block (kBlockFrames), and the capture
// thread wakes once for each: it takes the fragment and hands over the buffer it completes.
//
// A server that stops sending without going away (frozen, stopped by a debugger) must not keep the
// buffers for ever: once capture runs, a watch on the loop thread fails the device with
// MMSYSERR_ERROR when buffers have been queued kStallLimit without any sound. A program that is
// waiting for its buffers (Stop) gives up much sooner, in the queue itself (capture_queue.h).

#include "platform/wave/capture_queue.h"
#include "platform/wave/pulse/pulse_connection.h"
#include "platform/wave/wave_client.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

class PulseCapture {
public:
    PulseCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient& client);
    // Stops the capture thread and drops the stream; returns without waiting for the server.
    ~PulseCapture();
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    // Connects and sets up a stream for the format, corked until start. The stream is named
    // after the client. WAVERR_BADFORMAT for a format other than 8- or 16-bit PCM;
    // MMSYSERR_NODRIVER when no server can be reached; MMSYSERR_BADDEVICEID when the server has no
    // default source; MMSYSERR_ERROR when the server fails or refuses otherwise.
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

    // The fragment the server is asked for, in frames at the stream's rate: one program block
    // (the program's buffers hold 2048 samples, 46.4 ms at 44,100 Hz). The server, and on
    // PipeWire the whole graph the desktop shares through its PulseAudio service, then wake no
    // more often than once per block: a shorter fragment makes every program on the desktop pay
    // for this one's latency (a fragment of 256 frames lowers PipeWire's graph to a quantum of
    // 256, four times as many cycles). A buffer's end waits at most one fragment in the server,
    // and measured onset to pixels on PulseAudio with one-block fragments (a median of 24-29 ms,
    // a p90 of 41-45 ms) is within what the program aims for (30 and 50 ms).
    static constexpr std::size_t kBlockFrames = 2048;

    const std::string streamName_;
    CaptureQueue queue_;
    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    // Bits per sample of the mono format the driver mixes to; 0 when the server's stream is
    // queued as it comes.
    WORD monoBits_ = 0;
    // Loop thread: the mono samples of one step of the mix (mono_writer.h), a fragment's worth.
    std::array<std::byte, kBlockFrames * sizeof(std::int16_t)> mixed_ {};
    // Loop thread (or lock held): the watch's timer, and when sound last came or the queue
    // was last seen empty.
    pa_time_event* watch_ = nullptr;
    pa_usec_t lastProgress_ = 0;
};
