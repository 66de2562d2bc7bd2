// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the native driver does on PipeWire's data thread takes no lock and allocates nothing. That
// thread runs the shared graph's cycles, with realtime priority on a desktop: a lock it waits
// for, or a heap that takes its time, makes every program on the graph drop out, not only this
// one. While the driver records on a private PipeWire with a music player, every allocation and
// every lock taken on that thread is counted, and there must be none. The data thread wakes once
// a cycle and hands the loop thread the sound once a block; both counts are printed.
//
// The counts come from this program's own malloc and lock functions, which stand in front of the
// C library's for every library in the process; so this test is not built with the sanitizers,
// which put theirs there.

#include "buffer_circulation.h"
#include "capture_buffers.h"

#include "platform/wave/pipewire/pipewire_driver.h"
#include "support/audio_server/music_player.h"
#include "support/audio_server/pipewire_server.h"
#include "support/process/scoped_environment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

using namespace std::chrono_literals;

// The names the driver gives the data thread of its connection and the loop thread, to which the
// data thread hands the sound over.
constexpr const char* kDataThreadName = "pipewire-data";
constexpr const char* kLoopThreadName = "pipewire-loop";
// A recording stream has settled into the graph well within this; the count then runs for some
// fifty cycles of the graph at its default quantum.
constexpr auto kRecordingSettles = 1s;
constexpr auto kCountedSpan = 1s;

const WaveClient kClient { "Data thread test", {}, {} };

// The thread whose calls are counted, while it is set (0: none).
std::atomic<pid_t> countedThread { 0 };
std::atomic<int> allocations { 0 };
std::atomic<int> locksTaken { 0 };
std::atomic<int> lockWaits { 0 };

pid_t thisThread()
{
    thread_local const auto id = static_cast<pid_t>(syscall(SYS_gettid));
    return id;
}

bool counted()
{
    const pid_t thread = countedThread.load(std::memory_order_relaxed);
    return thread != 0 && thread == thisThread();
}

void countAllocation()
{
    if (counted())
        allocations.fetch_add(1, std::memory_order_relaxed);
}

// Takes a lock with the C library's function, counting it, and a wait when another thread holds
// it.
template <class Lock> int lockCounting(Lock* lock, int (*lockFunction)(Lock*), int (*tryLock)(Lock*))
{
    if (!counted())
        return lockFunction(lock);
    locksTaken.fetch_add(1, std::memory_order_relaxed);
    if (tryLock(lock) == 0)
        return 0;
    lockWaits.fetch_add(1, std::memory_order_relaxed);
    return lockFunction(lock);
}

// The C library's own function of the name.
template <class Function> Function libraryFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The thread of that name, of the one connection open.
std::optional<pid_t> findThread(const std::string& wanted)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == wanted)
            return static_cast<pid_t>(std::stoi(task.path().filename().string()));
    }
    return std::nullopt;
}

// The thread's voluntary context switches so far: each wake-up for a cycle is one.
long wakeUps(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);) {
        constexpr std::string_view kField = "voluntary_ctxt_switches:";
        if (line.starts_with(kField))
            return std::stol(line.substr(kField.size()));
    }
    return -1;
}

} // namespace

extern "C" {
void* malloc(std::size_t size)
{
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size)
{
    countAllocation();
    return __libc_realloc(memory, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, std::size_t alignment, std::size_t size)
{
    countAllocation();
    *memory = __libc_memalign(alignment, size);
    return *memory ? 0 : ENOMEM;
}
int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using Function = int (*)(pthread_mutex_t*);
    static const auto real = libraryFunction<Function>("pthread_mutex_lock");
    return lockCounting(mutex, real, &pthread_mutex_trylock);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    using Function = int (*)(pthread_rwlock_t*);
    static const auto real = libraryFunction<Function>("pthread_rwlock_rdlock");
    return lockCounting(lock, real, &pthread_rwlock_tryrdlock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    using Function = int (*)(pthread_rwlock_t*);
    static const auto real = libraryFunction<Function>("pthread_rwlock_wrlock");
    return lockCounting(lock, real, &pthread_rwlock_trywrlock);
}
}

TEST(DataThreadTest, NativeRecordingNeitherAllocatesNorLocksOnTheDataThread)
{
    PipeWireServer server;
    const MusicPlayer player(server);
    BufferRecorder recorder;
    std::unique_ptr<BufferCirculation> circulation;
    const ScopedEnvironment route(server.desktopEnvironment());
    PipeWireWaveDriver driver(kClient);
    HWAVEIN handle = nullptr;
    ASSERT_EQ(driver.open(&handle, kCaptureFormat, recorder.notifier()), MMSYSERR_NOERROR);
    circulation = std::make_unique<BufferCirculation>(driver, handle, recorder);
    ASSERT_NO_FATAL_FAILURE(circulation->queueAll());
    ASSERT_EQ(driver.start(handle), MMSYSERR_NOERROR);
    ASSERT_NO_FATAL_FAILURE(circulation->keepRecording(kRecordingSettles));

    const auto dataThread = findThread(kDataThreadName);
    const auto loopThread = findThread(kLoopThreadName);
    ASSERT_TRUE(dataThread) << "no thread named " << kDataThreadName;
    ASSERT_TRUE(loopThread) << "no thread named " << kLoopThreadName;
    const long wakeUpsBefore = wakeUps(*dataThread);
    const long loopWakeUpsBefore = wakeUps(*loopThread);
    const std::size_t blocksBefore = circulation->handled();
    countedThread = *dataThread;
    ASSERT_NO_FATAL_FAILURE(circulation->keepRecording(kCountedSpan));
    countedThread = 0;
    const long cycles = wakeUps(*dataThread) - wakeUpsBefore;
    const long loopWakeUps = wakeUps(*loopThread) - loopWakeUpsBefore;
    const std::size_t blocks = circulation->handled() - blocksBefore;
    EXPECT_EQ(driver.close(handle), MMSYSERR_NOERROR);

    std::cout << "[ data thread ] " << blocks << " blocks, " << cycles << " wake-ups (the loop thread "
              << loopWakeUps << "), "
              << allocations << " allocations, " << locksTaken << " locks taken, " << lockWaits
              << " of them waited for\n";
    EXPECT_GT(cycles, 0) << "the data thread did not run";
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locksTaken, 0);
    EXPECT_EQ(lockWaits, 0);
}
