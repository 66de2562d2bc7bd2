// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the analyser (LD_PRELOAD) to tell when each block was complete in the program's
// hands, without changing the program. The capture thread is the thread that takes the record
// stream's sound from the server: through libpulse's pa_stream_peek in the PulseAudio driver,
// through libpipewire's pw_stream_dequeue_buffer in the native PipeWire driver. As soon as a
// block's last sample has been copied, that thread posts the block's message to the window through
// Qt's QCoreApplication::postEvent. These calls are wrapped here: the first two learn which thread
// captures, the last writes the CLOCK_MONOTONIC time, in nanoseconds, of every post the capture
// thread makes to the log, one line each. A program that never opens the one driver never calls
// its wrapper.
//
// SPECTRUM_BLOCK_LOG: the file to append the lines to; without it the shim only passes calls on.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

struct pa_stream;
struct pw_stream;
struct pw_buffer;
class QObject;
class QEvent;

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::size_t kLineBytes = 32;
// QCoreApplication::postEvent(QObject*, QEvent*, int), as Qt 6 exports it.
constexpr const char* kPostEventSymbol = "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi";

using PeekFunction = int (*)(pa_stream*, const void**, std::size_t*);
using DequeueFunction = pw_buffer* (*)(pw_stream*);
using PostEventFunction = void (*)(QObject*, QEvent*, int);

std::atomic<pthread_t> captureThread {};
std::atomic<bool> captureThreadKnown { false };
std::atomic<int> logFile { -1 };

std::int64_t monotonicNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * kNanosecondsPerSecond + now.tv_nsec;
}

int openedLog()
{
    int file = logFile.load();
    if (file < 0) {
        const char* path = std::getenv("SPECTRUM_BLOCK_LOG");
        if (!path)
            return -1;
        file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        logFile.store(file);
    }
    return file;
}

void logPost(std::int64_t postedAt)
{
    const int file = openedLog();
    if (file < 0)
        return;
    char line[kLineBytes];
    const int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(postedAt));
    if (length > 0 && write(file, line, static_cast<std::size_t>(length)) < 0) {
        // Nothing to be done about a full disk from inside the program's capture thread.
    }
}

bool onCaptureThread()
{
    return captureThreadKnown.load() && pthread_equal(captureThread.load(), pthread_self());
}

void noteCaptureThread()
{
    if (!onCaptureThread()) {
        captureThread.store(pthread_self());
        captureThreadKnown.store(true);
    }
}

} // namespace

extern "C" int pa_stream_peek(pa_stream* stream, const void** data, std::size_t* bytes)
{
    static const auto realPeek = reinterpret_cast<PeekFunction>(dlsym(RTLD_NEXT, "pa_stream_peek"));
    noteCaptureThread();
    return realPeek(stream, data, bytes);
}

extern "C" pw_buffer* pw_stream_dequeue_buffer(pw_stream* stream)
{
    static const auto realDequeue
        = reinterpret_cast<DequeueFunction>(dlsym(RTLD_NEXT, "pw_stream_dequeue_buffer"));
    noteCaptureThread();
    return realDequeue(stream);
}

// Defined under Qt's own symbol, so the program's calls come here first.
extern "C" void wrappedPostEvent(QObject* receiver, QEvent* event, int priority) __asm__(
    "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");

extern "C" void wrappedPostEvent(QObject* receiver, QEvent* event, int priority)
{
    static const auto realPostEvent
        = reinterpret_cast<PostEventFunction>(dlsym(RTLD_NEXT, kPostEventSymbol));
    if (onCaptureThread())
        logPost(monotonicNow());
    realPostEvent(receiver, event, priority);
}
