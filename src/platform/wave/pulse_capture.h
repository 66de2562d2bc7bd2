#pragma once
// One open input device of the PulseAudio driver: a record stream from the server's default
// source on a connection of its own, feeding a CaptureQueue.
//
// Threads. open, start, queue() and the destructor are called on the thread that makes the wave
// calls. The connection's mainloop thread is the capture thread: it copies what the server sends
// into the queued buffers (CaptureQueue::write), and when the stream fails or the server goes
// away it completes the queued buffers (CaptureQueue::fail). It does nothing else.

#include "platform/wave/capture_queue.h"
#include "platform/wave/pulse_connection.h"

#include <string>

class PulseCapture {
public:
    PulseCapture(HWAVEIN handle, WaveBufferDone done, const std::string& appName);
    // Stops the capture thread and drops the stream; returns without waiting for the server.
    ~PulseCapture();
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    // Connects and sets up a stream for the format, corked until start. The stream is named
    // appName. WAVERR_BADFORMAT for a format other than 8- or 16-bit PCM; MMSYSERR_NODRIVER when
    // no server can be reached; MMSYSERR_BADDEVICEID when the server has no default source;
    // MMSYSERR_ERROR when the server fails or refuses otherwise.
    MMRESULT open(const WAVEFORMATEX& format);
    // Uncorks the stream: from now on the server's sound fills the queued buffers.
    MMRESULT start();
    CaptureQueue& queue() { return queue_; }

private:
    static void onStreamState(pa_stream* stream, void* self);
    static void onRead(pa_stream* stream, std::size_t bytes, void* self);

    const std::string appName_;
    CaptureQueue queue_;
    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
};
