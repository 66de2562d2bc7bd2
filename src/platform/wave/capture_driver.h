// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The part of a wave driver that is the same for every sound server: a table of open devices,
// each an object of the server's Capture class that owns a CaptureQueue, and the calls that only
// work on that queue. A driver derives from it and adds the capability queries.
//
// Capture is constructed as Capture(handle, done, client) and must offer
//   MMRESULT open(const WAVEFORMATEX&);  MMRESULT start();  CaptureQueue& queue();
// and a destructor that stops capture without waiting for the server. Thread rules as driver.h.

#include "platform/wave/capture_queue.h"
#include "platform/wave/driver.h"
#include "platform/wave/error_text.h"
#include "platform/wave/handles.h"
#include "platform/wave/wave_client.h"

#include <memory>
#include <utility>

template <class Capture> class CaptureDriver : public WaveDriver {
public:
    explicit CaptureDriver(WaveClient client)
        : client_(std::move(client))
    {
    }

    MMRESULT open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done) override
    {
        const HWAVEIN opened = newWaveInHandle();
        auto device = std::make_shared<Capture>(opened, std::move(done), client_);
        if (const MMRESULT result = device->open(format); result != MMSYSERR_NOERROR)
            return result;
        devices_.insert(opened, std::move(device));
        *handle = opened;
        return MMSYSERR_NOERROR;
    }
    MMRESULT prepare(HWAVEIN handle, WAVEHDR* header) override
    {
        const auto device = devices_.find(handle);
        return device ? device->queue().prepare(header) : MMSYSERR_INVALHANDLE;
    }
    MMRESULT add(HWAVEIN handle, WAVEHDR* header) override
    {
        const auto device = devices_.find(handle);
        return device ? device->queue().add(header) : MMSYSERR_INVALHANDLE;
    }
    MMRESULT start(HWAVEIN handle) override
    {
        const auto device = devices_.find(handle);
        return device ? device->start() : MMSYSERR_INVALHANDLE;
    }
    MMRESULT unprepare(HWAVEIN handle, WAVEHDR* header) override
    {
        const auto device = devices_.find(handle);
        return device ? device->queue().unprepare(header) : MMSYSERR_INVALHANDLE;
    }
    MMRESULT close(HWAVEIN handle) override
    {
        return devices_.erase(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
    }
    std::string errorText(MMRESULT error) const override { return waveErrorText(error); }

    // Whether the handle is one of this driver's open devices.
    bool owns(HWAVEIN handle) const { return devices_.find(handle) != nullptr; }

private:
    const WaveClient client_;
    WaveHandles<Capture> devices_;
};
