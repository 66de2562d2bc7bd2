// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One open input device of the native PipeWire driver: a capture stream from the graph's default
// source on a connection of its own (pipewire_session.h), feeding a CaptureQueue.
//
// The stream asks the graph for no quantum of its own. The graph then keeps the one the desktop
// and its other programs chose: the configured default (1024 frames at 48 kHz on Debian) when
// nobody asks, a shorter one only when another program asked for it, which the stream then
// follows. So recording never makes the shared graph, the sound card and every other audio
// program run more cycles; the block's latency is paid within one quantum of the graph.
//
// Threads. open, start, queue() and the destructor are called on the thread that makes the wave
// calls. The context's data thread runs the graph's cycles, with realtime priority on a desktop:
// as each cycle ends it takes the stream's buffers, mixes a mono format down from the stereo it
// records (mono_mix.h) and hands the sound over (cycle_handover.h), without a lock or an
// allocation, so the shared graph is never late for the program's sake. The session's loop
// thread is the capture thread: woken once the head buffer can be completed, it copies the sound
// into the queued buffers (CaptureQueue::write), which reports them. It also learns of a failed
// or removed stream or a lost daemon and completes the queued buffers (CaptureQueue::fail), and
// runs the stall watch: once
// capture runs, a daemon that sends nothing while buffers have been queued for kStallLimit
// (stopped by a debugger, wedged) fails the device with MMSYSERR_ERROR. A program waiting for its
// buffers (Stop) gives up much sooner, in the queue itself (capture_queue.h).

#include "platform/wave/capture_queue.h"
#include "platform/wave/pipewire/cycle_handover.h"
#include "platform/wave/pipewire/pipewire_session.h"
#include "platform/wave/wave_client.h"

#include <spa/param/audio/raw.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class PipeWireCapture {
public:
    PipeWireCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient& client);
    // Stops the capture and loop threads and drops the stream; returns without waiting for the
    // daemon.
    ~PipeWireCapture();
    PipeWireCapture(const PipeWireCapture&) = delete;
    PipeWireCapture& operator=(const PipeWireCapture&) = delete;

    // Connects and sets up an inactive stream for the format, named after the client, and
    // returns once the session manager has linked it to the default source (or to the source
    // PULSE_SOURCE names). WAVERR_BADFORMAT for a format other than 8- or 16-bit PCM;
    // MMSYSERR_NODRIVER when the sound is not here: no daemon answers on the session's socket,
    // its graph carries no audio, or the stream is failed or left unlinked (kLinkLimit);
    // MMSYSERR_ERROR when the daemon stops answering or refuses otherwise.
    MMRESULT open(const WAVEFORMATEX& format);
    // Activates the stream: from now on the source's sound fills the queued buffers. Starts the
    // watch for a stalled daemon.
    MMRESULT start();
    CaptureQueue& queue() { return queue_; }

private:
    using Nanoseconds = std::chrono::nanoseconds;

    // Lock held: makes the stream and connects it, inactive, for the format it records.
    MMRESULT connectStream(spa_audio_info_raw recorded);
    pw_stream_state state() const;
    static void onStateChanged(
        void* self, pw_stream_state old, pw_stream_state state, const char* error);
    static void onProcess(void* self);
    static void onHandedOver(void* self, std::uint64_t count);
    static void onWatch(void* self, std::uint64_t expirations);
    // Data thread: the sound of one graph cycle, mixed down when asked, handed over.
    void take(const spa_buffer& cycle);
    // Loop thread: the device is lost for the reason, once.
    void lose(MMRESULT reason);
    void armWatch(Nanoseconds at);
    static Nanoseconds now();

    // The mono samples of one step of the mix: a graph cycle of up to this many frames is mixed
    // in one step, longer ones in several.
    static constexpr std::size_t kMixFrames = 1024;

    const WaveClient client_;
    CaptureQueue queue_;
    PipeWireSession session_;
    pw_stream* stream_ = nullptr;
    // Loop thread, lock held: the session manager has linked the stream.
    bool linked_ = false;
    spa_hook streamListener_ {};
    pw_stream_events streamEvents_ {};
    // Bits per sample of the mono format the driver mixes to; 0 when the stream is queued as
    // it comes.
    WORD monoBits_ = 0;
    // Data thread: the mono samples of one step of the mix.
    std::array<std::byte, kMixFrames * sizeof(std::int16_t)> mixed_ {};
    // The sound on its way from the data thread, and the loop's event that the data thread
    // signals when enough of it waits.
    CycleHandover handover_;
    spa_source* handedOver_ = nullptr;
    // Loop thread: the watch's timer. Either thread: when sound last came, or the queue was last
    // seen empty (monotonic clock).
    spa_source* watch_ = nullptr;
    std::atomic<Nanoseconds> lastProgress_ {};
};
