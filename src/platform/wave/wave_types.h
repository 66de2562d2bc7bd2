// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The wave interface's types, codes and records: what the wave calls (wave.h) and the drivers
// behind them (driver.h) share.

#include "platform/win.h"

#include <cstddef>
#include <cstdint>

using MMRESULT = UINT;
struct HWAVEIN__;
using HWAVEIN = HWAVEIN__*;

// Device identifier of the default device.
constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;
// waveInOpen flag: the callback argument is a window handle (HWND) to post messages to.
constexpr DWORD CALLBACK_WINDOW = 0x00010000u;

// Results.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

// One capture buffer. The program sets lpData, dwBufferLength, dwBytesRecorded, dwUser, dwFlags
// and dwLoops before preparing it; lpNext and reserved belong to the driver.
struct WAVEHDR {
    char* lpData;
    DWORD dwBufferLength; // bytes
    DWORD dwBytesRecorded; // bytes the driver wrote
    std::uintptr_t dwUser;
    DWORD dwFlags; // WHDR_*
    DWORD dwLoops;
    WAVEHDR* lpNext;
    std::uintptr_t reserved;
};

constexpr DWORD WHDR_DONE = 0x01;
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_INQUEUE = 0x10;

// Format bits of dwFormats: rate (1 = 11.025 kHz, 2 = 22.05 kHz, 4 = 44.1 kHz), mono or stereo,
// 8 or 16 bits.
constexpr DWORD WAVE_FORMAT_1M08 = 0x001;
constexpr DWORD WAVE_FORMAT_1S08 = 0x002;
constexpr DWORD WAVE_FORMAT_1M16 = 0x004;
constexpr DWORD WAVE_FORMAT_1S16 = 0x008;
constexpr DWORD WAVE_FORMAT_2M08 = 0x010;
constexpr DWORD WAVE_FORMAT_2S08 = 0x020;
constexpr DWORD WAVE_FORMAT_2M16 = 0x040;
constexpr DWORD WAVE_FORMAT_2S16 = 0x080;
constexpr DWORD WAVE_FORMAT_4M08 = 0x100;
constexpr DWORD WAVE_FORMAT_4S08 = 0x200;
constexpr DWORD WAVE_FORMAT_4M16 = 0x400;
constexpr DWORD WAVE_FORMAT_4S16 = 0x800;

// Support bits of dwSupport.
constexpr DWORD WAVECAPS_VOLUME = 0x04;
constexpr DWORD WAVECAPS_LRVOLUME = 0x08;
constexpr DWORD WAVECAPS_SAMPLEACCURATE = 0x20;

constexpr std::size_t kDeviceNameChars = 32; // szPname: up to 31 characters and a terminator

// The fields both capability records begin with, in their order.
struct WaveDeviceCaps {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[kDeviceNameChars]; // Windows-1252, terminated
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
};

// Capabilities of an input device (48 bytes).
struct WAVEINCAPSA : WaveDeviceCaps { };

// Capabilities of an output device (52 bytes).
struct WAVEOUTCAPSA : WaveDeviceCaps {
    DWORD dwSupport;
};

static_assert(sizeof(WAVEINCAPSA) == 48);
static_assert(sizeof(WAVEOUTCAPSA) == 52);
