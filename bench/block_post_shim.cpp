// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the analyser (LD_PRELOAD) to tell when each block was complete in the program's
// hands, without changing the program. As soon as a block's last sample has been copied into its
// buffer, the driver's capture thread posts the block's message to the window through Qt's
// QCoreApplication::postEvent: libpulse's loop thread in the PulseAudio driver, the session's
// loop thread in the native PipeWire driver (to which PipeWire's data thread hands the sound
// over). That call is wrapped here: every post made off the program's main thread, where the
// window lives, writes its CLOCK_MONOTONIC time, in nanoseconds, to the log, one line each.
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

class QObject;
class QEvent;

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::size_t kLineBytes = 32;
// QCoreApplication::postEvent(QObject*, QEvent*, int), as Qt 6 exports it.
constexpr const char* kPostEventSymbol = "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi";

using PostEventFunction = void (*)(QObject*, QEvent*, int);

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

// The program's main thread, where the window lives and posts its own events; learnt when the
// shim is loaded, before the program's main runs.
pthread_t mainThread {};

__attribute__((constructor)) void noteMainThread() { mainThread = pthread_self(); }

} // namespace

// Defined under Qt's own symbol, so the program's calls come here first.
extern "C" void wrappedPostEvent(QObject* receiver, QEvent* event, int priority) __asm__(
    "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");

extern "C" void wrappedPostEvent(QObject* receiver, QEvent* event, int priority)
{
    static const auto realPostEvent
        = reinterpret_cast<PostEventFunction>(dlsym(RTLD_NEXT, kPostEventSymbol));
    if (!pthread_equal(mainThread, pthread_self()))
        logPost(monotonicNow());
    realPostEvent(receiver, event, priority);
}
