// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's driver (desktop_driver.h): the PulseAudio and the native PipeWire driver side by
// side, one of them chosen at each open.

#include "platform/wave/desktop_driver.h"

#include "platform/wave/pipewire/pipewire_driver.h"
#include "platform/wave/pulse/pulse_driver.h"

#include <cstdlib>

namespace {

// A PulseAudio server named by the user, or by a sandbox that only lets that one through.
bool pulseServerNamed()
{
    const char* server = std::getenv("PULSE_SERVER");
    return server && *server;
}

class ServerChoiceDriver final : public WaveDriver {
public:
    explicit ServerChoiceDriver(const WaveClient& client)
        : pulse_(client)
        , pipeWire_(client)
    {
    }

    MMRESULT open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done) override
    {
        if (!pulseServerNamed()) {
            // Only "the sound is not here" (no daemon, no audio in its graph, no source linked)
            // sends the stream elsewhere; any other failure of PipeWire's is the answer.
            const MMRESULT native = pipeWire_.open(handle, format, done);
            if (native != MMSYSERR_NODRIVER)
                return native;
        }
        return pulse_.open(handle, format, std::move(done));
    }
    MMRESULT prepare(HWAVEIN handle, WAVEHDR* header) override
    {
        return owner(handle).prepare(handle, header);
    }
    MMRESULT add(HWAVEIN handle, WAVEHDR* header) override
    {
        return owner(handle).add(handle, header);
    }
    MMRESULT start(HWAVEIN handle) override { return owner(handle).start(handle); }
    MMRESULT unprepare(HWAVEIN handle, WAVEHDR* header) override
    {
        return owner(handle).unprepare(handle, header);
    }
    MMRESULT close(HWAVEIN handle) override { return owner(handle).close(handle); }
    std::string errorText(MMRESULT error) const override { return pulse_.errorText(error); }
    MMRESULT outputCaps(WAVEOUTCAPSA& caps) override { return pulse_.outputCaps(caps); }
    MMRESULT inputCaps(WAVEINCAPSA& caps) override { return pulse_.inputCaps(caps); }
    MMRESULT outputVolume(DWORD& volume) override { return pulse_.outputVolume(volume); }

private:
    // The driver that opened the handle; for a handle neither has open, either one answers
    // MMSYSERR_INVALHANDLE.
    WaveDriver& owner(HWAVEIN handle)
    {
        if (pipeWire_.owns(handle))
            return pipeWire_;
        return pulse_;
    }

    PulseWaveDriver pulse_;
    PipeWireWaveDriver pipeWire_;
};

} // namespace

std::shared_ptr<WaveDriver> makeDesktopWaveDriver(const WaveClient& client)
{
    return std::make_shared<ServerChoiceDriver>(client);
}
