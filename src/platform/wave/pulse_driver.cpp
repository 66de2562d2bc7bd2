// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse_driver.h"

#include "platform/wave/error_text.h"
#include "platform/wave/pulse_capture.h"

// Members are initialised in the order of their declaration, so appName_ has to be declared before
// queries_: the parameter is copied for the first and moved from for the second.
PulseWaveDriver::PulseWaveDriver(std::string appName)
    : appName_(appName)
    , queries_(std::move(appName))
{
}

PulseWaveDriver::~PulseWaveDriver() = default;

MMRESULT PulseWaveDriver::open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done)
{
    const HWAVEIN opened = newWaveInHandle();
    auto device = std::make_shared<PulseCapture>(opened, std::move(done), appName_);
    // On failure the new device is dropped here and the caller's handle stays unwritten.
    if (const MMRESULT result = device->open(format); result != MMSYSERR_NOERROR)
        return result;
    // Entered only once open has succeeded, so a handle found in the table belongs to a device
    // whose stream was set up.
    devices_.insert(opened, std::move(device));
    *handle = opened;
    return MMSYSERR_NOERROR;
}

MMRESULT PulseWaveDriver::prepare(HWAVEIN handle, WAVEHDR* header)
{
    const auto device = devices_.find(handle);
    return device ? device->queue().prepare(header) : MMSYSERR_INVALHANDLE;
}

MMRESULT PulseWaveDriver::add(HWAVEIN handle, WAVEHDR* header)
{
    const auto device = devices_.find(handle);
    return device ? device->queue().add(header) : MMSYSERR_INVALHANDLE;
}

MMRESULT PulseWaveDriver::start(HWAVEIN handle)
{
    // Goes to the device and not to its queue as the buffer calls do, because starting means
    // uncorking the stream.
    const auto device = devices_.find(handle);
    return device ? device->start() : MMSYSERR_INVALHANDLE;
}

MMRESULT PulseWaveDriver::unprepare(HWAVEIN handle, WAVEHDR* header)
{
    const auto device = devices_.find(handle);
    return device ? device->queue().unprepare(header) : MMSYSERR_INVALHANDLE;
}

MMRESULT PulseWaveDriver::close(HWAVEIN handle)
{
    // Erasing drops the table's hold on the device; the destructor of PulseCapture then stops the
    // capture thread. A handle that is not in the table gives MMSYSERR_INVALHANDLE.
    return devices_.erase(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

std::string PulseWaveDriver::errorText(MMRESULT error) const { return waveErrorText(error); }

// The three queries need no open handle: they are answered by queries_, apart from the devices in
// the table.
MMRESULT PulseWaveDriver::outputCaps(WAVEOUTCAPSA& caps) { return queries_.outputCaps(caps); }

MMRESULT PulseWaveDriver::inputCaps(WAVEINCAPSA& caps) { return queries_.inputCaps(caps); }

MMRESULT PulseWaveDriver::outputVolume(DWORD& volume) { return queries_.outputVolume(volume); }
