// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/wave/queue_watching_driver.h"

#include <utility>

// Counts buffers on both sides of the inner driver: add() raises one counter on the way in, and
// the callback that open() wraps around the caller's raises the other on the way back.
QueueWatchingDriver::QueueWatchingDriver(std::shared_ptr<WaveDriver> inner)
    : inner_(std::move(inner))
{
}

// Four adds and three reports give 1. A buffer whose add is still under way counts as queued.
std::ptrdiff_t QueueWatchingDriver::queued() const { return added_ - reported_; }

MMRESULT QueueWatchingDriver::open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done)
{
    // The wrapper holds this, so the object must outlive the inner driver's callbacks. It counts
    // before calling done: if done adds the buffer again, a queue of 4 goes to 3 and back to 4,
    // never to 5.
    return inner_->open(
        handle, format, [this, done = std::move(done)](HWAVEIN device, WAVEHDR* header) {
            ++reported_;
            done(device, header);
        });
}

MMRESULT QueueWatchingDriver::prepare(HWAVEIN handle, WAVEHDR* header)
{
    return inner_->prepare(handle, header);
}

MMRESULT QueueWatchingDriver::add(HWAVEIN handle, WAVEHDR* header)
{
    // Counted before the call: the inner driver may fill the buffer before add returns.
    ++added_;
    const MMRESULT result = inner_->add(handle, header);
    // A refused buffer will not be reported, so it must be taken out again or queued() would never
    // return to 0.
    if (result != MMSYSERR_NOERROR)
        --added_;
    return result;
}

MMRESULT QueueWatchingDriver::start(HWAVEIN handle) { return inner_->start(handle); }

MMRESULT QueueWatchingDriver::unprepare(HWAVEIN handle, WAVEHDR* header)
{
    return inner_->unprepare(handle, header);
}

MMRESULT QueueWatchingDriver::close(HWAVEIN handle) { return inner_->close(handle); }

std::string QueueWatchingDriver::errorText(MMRESULT error) const
{
    return inner_->errorText(error);
}

MMRESULT QueueWatchingDriver::outputCaps(WAVEOUTCAPSA& caps) { return inner_->outputCaps(caps); }

MMRESULT QueueWatchingDriver::inputCaps(WAVEINCAPSA& caps) { return inner_->inputCaps(caps); }

MMRESULT QueueWatchingDriver::outputVolume(DWORD& volume) { return inner_->outputVolume(volume); }
