// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/wave/scripted_driver.h"

#include "platform/wave/error_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kAllFormats = 0xFFF;
constexpr WORD kStereo = 2;
constexpr WORD kMono = 1;
// The low word is the left channel's volume and the high word the right's, each at its maximum.
constexpr DWORD kFullVolumeBothChannels = 0xFFFFFFFF;

// One template serves both capability structures because they share these field names. The
// structure starts zeroed and the copy stops one byte short, so the name stays terminated even
// when it is cut.
template <class Caps> Caps namedCaps(const char* name, WORD channels)
{
    Caps caps {};
    std::strncpy(caps.szPname, name, sizeof caps.szPname - 1);
    caps.dwFormats = kAllFormats;
    caps.wChannels = channels;
    return caps;
}

} // namespace

// Held by shared pointer, so a call that has looked a device up can go on using its queue after
// releasing the driver's mutex, even if another thread closes the handle meanwhile.
struct ScriptedWaveDriver::Device {
    Device(HWAVEIN handle, WaveBufferDone done)
        : queue(handle, std::move(done))
    {
    }
    CaptureQueue queue;
    bool open = true; // guarded by the driver's mutex, like started
    bool started = false;
};

ScriptedWaveDriver::ScriptedWaveDriver()
    : outCaps_(namedCaps<WAVEOUTCAPSA>("Scripted output", kStereo))
    , inCaps_(namedCaps<WAVEINCAPSA>("Scripted input", kMono))
    , volume_(kFullVolumeBothChannels)
{
    outCaps_.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SAMPLEACCURATE;
}

ScriptedWaveDriver::~ScriptedWaveDriver() = default;

std::vector<WaveCall> ScriptedWaveDriver::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

void ScriptedWaveDriver::clearCalls()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// The failure is stored with header -1, since an open has no header. A second text for the same
// code does not replace the first in the list, but errorText() searches from the newest and so
// finds it.
void ScriptedWaveDriver::failOpen(MMRESULT code, std::string text)
{
    std::lock_guard lock(mutex_);
    failures_.push_back({ WaveOp::Open, -1, code });
    errorTexts_.emplace_back(code, std::move(text));
}

// Requests add up and each is used once: asking twice for the same op makes the next two matching
// calls fail.
void ScriptedWaveDriver::failNext(WaveOp op, int header, MMRESULT code)
{
    std::lock_guard lock(mutex_);
    failures_.push_back({ op, header, code });
}

// The mutex is held only while the device is picked. Filling reports the buffer on this thread,
// and the callback may call add() on this driver, which would deadlock on a mutex still held here.
bool ScriptedWaveDriver::deliver(const std::int16_t* samples, std::size_t count)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        device = startedDeviceLocked();
    }
    // The queue takes bytes: 100 samples become 200.
    return device && device->queue.fillHead(samples, count * sizeof(std::int16_t));
}

// With no samples given, the whole buffer counts as the rest, which is zeroed.
bool ScriptedWaveDriver::deliverSilence() { return deliver(nullptr, 0); }

// Unlike deliver(), this needs the device only to be open, not started. The queue is failed
// outside the lock because that reports buffers through the callback.
bool ScriptedWaveDriver::loseDevice(MMRESULT reason)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        if (latest_ && latest_->open)
            device = latest_;
    }
    if (device)
        device->queue.fail(reason);
    return device != nullptr;
}

void ScriptedWaveDriver::setFillWhileWaiting(bool on)
{
    std::lock_guard lock(mutex_);
    fillWhileWaiting_ = on;
}

std::size_t ScriptedWaveDriver::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return latest_ && latest_->open ? latest_->queue.queuedCount() : 0;
}

bool ScriptedWaveDriver::isOpen() const
{
    std::lock_guard lock(mutex_);
    return latest_ && latest_->open;
}

bool ScriptedWaveDriver::isStarted() const
{
    std::lock_guard lock(mutex_);
    return startedDeviceLocked() != nullptr;
}

WAVEFORMATEX ScriptedWaveDriver::lastFormat() const
{
    std::lock_guard lock(mutex_);
    return lastFormat_;
}

void ScriptedWaveDriver::setCapabilities(
    const WAVEOUTCAPSA& out, const WAVEINCAPSA& in, DWORD volume)
{
    std::lock_guard lock(mutex_);
    outCaps_ = out;
    inCaps_ = in;
    volume_ = volume;
}

MMRESULT ScriptedWaveDriver::open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done)
{
    std::lock_guard lock(mutex_);
    // Stored before the failure check, so lastFormat() also shows the format of an open that was
    // refused.
    lastFormat_ = format;
    if (const MMRESULT failure = recordLocked(WaveOp::Open, nullptr))
        return failure;
    const HWAVEIN opened = newWaveInHandle();
    // Reached only on success: a failed open leaves the previous device as the latest and does not
    // write to the handle.
    latest_ = std::make_shared<Device>(opened, std::move(done));
    devices_.insert(opened, latest_);
    *handle = opened;
    return MMSYSERR_NOERROR;
}

MMRESULT ScriptedWaveDriver::prepare(HWAVEIN handle, WAVEHDR* header)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handle is looked up, so a call on an unknown or closed handle still
        // appears in calls() and can use up a requested failure. add(), start(), unprepare() and
        // close() keep the same order.
        if (const MMRESULT failure = recordLocked(WaveOp::Prepare, header))
            return failure;
        device = devices_.find(handle);
    }
    return device ? device->queue.prepare(header) : MMSYSERR_INVALHANDLE;
}

MMRESULT ScriptedWaveDriver::add(HWAVEIN handle, WAVEHDR* header)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        if (const MMRESULT failure = recordLocked(WaveOp::Add, header))
            return failure;
        device = devices_.find(handle);
    }
    return device ? device->queue.add(header) : MMSYSERR_INVALHANDLE;
}

MMRESULT ScriptedWaveDriver::start(HWAVEIN handle)
{
    std::lock_guard lock(mutex_);
    if (const MMRESULT failure = recordLocked(WaveOp::Start, nullptr))
        return failure;
    const auto device = devices_.find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    // The flag belongs to this handle's device, but deliver() looks only at the latest one, so
    // starting an older device does not make it fill.
    device->started = true;
    return MMSYSERR_NOERROR;
}

MMRESULT ScriptedWaveDriver::unprepare(HWAVEIN handle, WAVEHDR* header)
{
    std::shared_ptr<Device> device;
    bool fill = false;
    {
        std::lock_guard lock(mutex_);
        if (const MMRESULT failure = recordLocked(WaveOp::Unprepare, header))
            return failure;
        device = devices_.find(handle);
        if (!device)
            return MMSYSERR_INVALHANDLE;
        // Read under the lock and kept in a local, because the filling below has to run without
        // it.
        fill = fillWhileWaiting_ && device->started;
    }
    // Buffers fill from the head, so a header third in the queue takes three rounds, each
    // reporting one buffer. With filling off the loop is skipped and the queue itself answers for
    // a header still waiting.
    while (fill && device->queue.isQueued(header))
        device->queue.fillHead(nullptr, 0);
    return device->queue.unprepare(header);
}

MMRESULT ScriptedWaveDriver::close(HWAVEIN handle)
{
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        if (const MMRESULT failure = recordLocked(WaveOp::Close, nullptr))
            return failure;
        // Erasing makes later calls with this handle fail as invalid. latest_ may still point to
        // the device, so the open flag is what tells isOpen(), deliver() and queuedCount() that it
        // is gone.
        device = devices_.erase(handle);
        if (!device)
            return MMSYSERR_INVALHANDLE;
        device->open = false;
    }
    // The local pointer keeps the queue alive here, after the map has let go of it and with the
    // mutex released.
    device->queue.close();
    return MMSYSERR_NOERROR;
}

std::string ScriptedWaveDriver::errorText(MMRESULT error) const
{
    std::lock_guard lock(mutex_);
    const auto own = std::find_if(errorTexts_.rbegin(), errorTexts_.rend(),
        [error](const auto& entry) { return entry.first == error; });
    return own != errorTexts_.rend() ? own->second : waveErrorText(error);
}

MMRESULT ScriptedWaveDriver::outputCaps(WAVEOUTCAPSA& caps)
{
    return answer(WaveOp::OutCaps, caps, outCaps_);
}

MMRESULT ScriptedWaveDriver::inputCaps(WAVEINCAPSA& caps)
{
    return answer(WaveOp::InCaps, caps, inCaps_);
}

MMRESULT ScriptedWaveDriver::outputVolume(DWORD& volume)
{
    return answer(WaveOp::OutVolume, volume, volume_);
}

// value refers to a member that setCapabilities() may change, so it is copied only once the lock
// is held. On a requested failure target stays as it was.
template <typename Value>
MMRESULT ScriptedWaveDriver::answer(WaveOp op, Value& target, const Value& value)
{
    std::lock_guard lock(mutex_);
    if (const MMRESULT failure = recordLocked(op, nullptr))
        return failure;
    target = value;
    return MMSYSERR_NOERROR;
}

// Headers are numbered by address at first sight: A, B, A gives 0, 1, 0. clearCalls() does not
// reset the numbering, so indexes stay the same across the phases of a test.
MMRESULT ScriptedWaveDriver::recordLocked(WaveOp op, const WAVEHDR* header)
{
    int index = -1;
    if (header) {
        auto seen = std::find(seenHeaders_.begin(), seenHeaders_.end(), header);
        if (seen == seenHeaders_.end())
            seen = seenHeaders_.insert(seenHeaders_.end(), header);
        index = static_cast<int>(seen - seenHeaders_.begin());
    }
    calls_.push_back({ op, index });
    // The oldest matching request wins. One for Add with header 2 lets adds of headers 0 and 1
    // through, while a negative header matches any call of that op.
    const auto failure
        = std::find_if(failures_.begin(), failures_.end(), [&](const Failure& asked) {
              return asked.op == op && (asked.header < 0 || asked.header == index);
          });
    if (failure == failures_.end())
        return MMSYSERR_NOERROR;
    // Copied first, because erasing the request invalidates the iterator.
    const MMRESULT code = failure->code;
    failures_.erase(failure);
    return code;
}

std::shared_ptr<ScriptedWaveDriver::Device> ScriptedWaveDriver::startedDeviceLocked() const
{
    return latest_ && latest_->open && latest_->started ? latest_ : nullptr;
}
