// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wave calls of wave.h: argument checks, then the active driver. The driver's report of a
// filled buffer becomes a posted MM_WIM_DATA message to the window given at open.

#include "platform/wave/wave.h"

#include "platform/wave/desktop_driver.h"
#include "platform/wave/error_text.h"

#include <QGuiApplication>

#include <map>

namespace {

constexpr const char* kDefaultAppName = "Spectrum Analysis";

std::shared_ptr<WaveDriver>& driverSlot()
{
    static std::shared_ptr<WaveDriver> slot;
    return slot;
}

// How the sound server shows the program: the application's name (Qt's display name falls back
// to it), which the program sets to its title before the first recording, and its desktop entry,
// whose id is also the name of the icon the program installs.
WaveClient waveClient()
{
    WaveClient client { kDefaultAppName, {}, {} };
    if (QCoreApplication::instance()) {
        if (const QString name = QGuiApplication::applicationDisplayName(); !name.isEmpty())
            client.name = name.toStdString();
        client.id = QGuiApplication::desktopFileName().toStdString();
        client.iconName = client.id;
    }
    return client;
}

// The window each open handle reports to, for the closing message.
std::map<HWAVEIN, HWND>& windows()
{
    static std::map<HWAVEIN, HWND> byHandle;
    return byHandle;
}

WaveDriver& driver()
{
    auto& slot = driverSlot();
    if (!slot)
        slot = makeDesktopWaveDriver(waveClient());
    return *slot;
}

bool validHeader(const WAVEHDR* header, UINT headerSize)
{
    return header && headerSize >= sizeof(WAVEHDR);
}

} // namespace

void setWaveDriver(std::shared_ptr<WaveDriver> driver)
{
    driverSlot() = std::move(driver);
    windows().clear();
}

MMRESULT waveInOpen(HWAVEIN* handle, UINT deviceId, const WAVEFORMATEX* format,
    std::uintptr_t callback, std::uintptr_t, DWORD flags)
{
    if (!handle || !format)
        return MMSYSERR_INVALPARAM;
    if (deviceId != WAVE_MAPPER)
        return MMSYSERR_BADDEVICEID;
    if (flags != CALLBACK_WINDOW)
        return MMSYSERR_INVALFLAG;
    const auto window = reinterpret_cast<HWND>(callback);
    const auto posted = [window](HWAVEIN device, WAVEHDR* header) {
        PostMessage(window, MM_WIM_DATA, reinterpret_cast<WPARAM>(device),
            reinterpret_cast<LPARAM>(header));
    };
    const MMRESULT result = driver().open(handle, *format, posted);
    if (result == MMSYSERR_NOERROR) {
        windows()[*handle] = window;
        PostMessage(window, MM_WIM_OPEN, reinterpret_cast<WPARAM>(*handle), 0);
    }
    return result;
}

MMRESULT waveInPrepareHeader(HWAVEIN handle, WAVEHDR* header, UINT headerSize)
{
    return validHeader(header, headerSize) ? driver().prepare(handle, header) : MMSYSERR_INVALPARAM;
}

MMRESULT waveInAddBuffer(HWAVEIN handle, WAVEHDR* header, UINT headerSize)
{
    return validHeader(header, headerSize) ? driver().add(handle, header) : MMSYSERR_INVALPARAM;
}

MMRESULT waveInStart(HWAVEIN handle) { return driver().start(handle); }

MMRESULT waveInUnprepareHeader(HWAVEIN handle, WAVEHDR* header, UINT headerSize)
{
    return validHeader(header, headerSize) ? driver().unprepare(handle, header)
                                           : MMSYSERR_INVALPARAM;
}

MMRESULT waveInClose(HWAVEIN handle)
{
    const MMRESULT result = driver().close(handle);
    if (const auto window = windows().find(handle); window != windows().end()) {
        if (result == MMSYSERR_NOERROR)
            PostMessage(window->second, MM_WIM_CLOSE, reinterpret_cast<WPARAM>(handle), 0);
        windows().erase(window);
    }
    return result;
}

MMRESULT waveInGetErrorTextA(MMRESULT error, char* text, UINT size)
{
    if (!text || size == 0)
        return MMSYSERR_INVALPARAM;
    copyErrorText(driver().errorText(error), text, size);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInGetDevCapsA(UINT deviceId, WAVEINCAPSA* caps, UINT capsSize)
{
    if (!caps || capsSize < sizeof(WAVEINCAPSA))
        return MMSYSERR_INVALPARAM;
    return deviceId == WAVE_MAPPER ? driver().inputCaps(*caps) : MMSYSERR_BADDEVICEID;
}

MMRESULT waveOutGetDevCapsA(UINT deviceId, WAVEOUTCAPSA* caps, UINT capsSize)
{
    if (!caps || capsSize < sizeof(WAVEOUTCAPSA))
        return MMSYSERR_INVALPARAM;
    return deviceId == WAVE_MAPPER ? driver().outputCaps(*caps) : MMSYSERR_BADDEVICEID;
}

MMRESULT waveOutGetVolume(UINT device, DWORD* volume)
{
    if (!volume)
        return MMSYSERR_INVALPARAM;
    return device == WAVE_MAPPER ? driver().outputVolume(*volume) : MMSYSERR_BADDEVICEID;
}
