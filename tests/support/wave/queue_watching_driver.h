// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A wave driver in front of another one that counts the buffers in its device's queue, so that a
// test on another thread can tell when every buffer has been handed back without reading headers
// the capture thread may be writing. Every call goes on to the inner driver unchanged.

#include "platform/wave/driver.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

class QueueWatchingDriver final : public WaveDriver {
public:
    explicit QueueWatchingDriver(std::shared_ptr<WaveDriver> inner);

    // Buffers added and not yet reported filled, over every device opened through this driver
    // (buffers a close leaves queued stay counted).
    std::ptrdiff_t queued() const;

    MMRESULT open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done) override;
    MMRESULT prepare(HWAVEIN handle, WAVEHDR* header) override;
    MMRESULT add(HWAVEIN handle, WAVEHDR* header) override;
    MMRESULT start(HWAVEIN handle) override;
    MMRESULT unprepare(HWAVEIN handle, WAVEHDR* header) override;
    MMRESULT close(HWAVEIN handle) override;
    std::string errorText(MMRESULT error) const override;
    MMRESULT outputCaps(WAVEOUTCAPSA& caps) override;
    MMRESULT inputCaps(WAVEINCAPSA& caps) override;
    MMRESULT outputVolume(DWORD& volume) override;

private:
    const std::shared_ptr<WaveDriver> inner_;
    std::atomic<std::ptrdiff_t> added_ { 0 };
    std::atomic<std::ptrdiff_t> reported_ { 0 };
};
