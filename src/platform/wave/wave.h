#pragma once
// Wave audio input and the device capability queries the program calls. The calls go to the
// active wave driver (see driver.h): PulseAudio for the program, a scripted driver in tests.
//
// Threads: every function here is called on the GUI thread. The driver fills buffers on its own
// capture thread and reports each filled buffer by posting MM_WIM_DATA to the window given at
// open, once per buffer, in the order the buffers were queued.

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

// Capabilities of an input device (48 bytes).
struct WAVEINCAPSA {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[kDeviceNameChars]; // Windows-1252, terminated
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
};

// Capabilities of an output device (52 bytes).
struct WAVEOUTCAPSA {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[kDeviceNameChars]; // Windows-1252, terminated
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
    DWORD dwSupport;
};

static_assert(sizeof(WAVEINCAPSA) == 48);
static_assert(sizeof(WAVEOUTCAPSA) == 52);

// Opens the input device (WAVE_MAPPER: the default source) for the format. With CALLBACK_WINDOW,
// callback is the HWND to post MM_WIM_DATA to. On success stores the handle and returns 0.
MMRESULT waveInOpen(HWAVEIN* handle, UINT deviceId, const WAVEFORMATEX* format,
    std::uintptr_t callback, std::uintptr_t instance, DWORD flags);
MMRESULT waveInPrepareHeader(HWAVEIN handle, WAVEHDR* header, UINT headerSize);
// Queues a prepared buffer; non-zero for an unprepared header or a closed handle.
MMRESULT waveInAddBuffer(HWAVEIN handle, WAVEHDR* header, UINT headerSize);
// Starts filling the queued buffers; capture goes on until waveInClose.
MMRESULT waveInStart(HWAVEIN handle);
// WAVERR_STILLPLAYING while the buffer is queued and not yet filled (after a short wait inside
// the call, so that callers may poll it without spinning the CPU); 0 once it is filled; an error
// at once on a closed handle. A caller that has polled for half a second without any sound
// arriving gets 0 too: the device is then lost, its buffers come back with what they hold, and
// later adds fail.
MMRESULT waveInUnprepareHeader(HWAVEIN handle, WAVEHDR* header, UINT headerSize);
// Stops capture and releases the device, also with buffers still queued; never blocks longer than
// one buffer's time. The handle is invalid afterwards.
MMRESULT waveInClose(HWAVEIN handle);
// A terminated, plain-words description of an error code in Windows-1252, cut to size - 1
// characters.
MMRESULT waveInGetErrorTextA(MMRESULT error, char* text, UINT size);

// Capabilities of the default input and output devices. The records are left untouched when the
// query fails.
MMRESULT waveInGetDevCapsA(UINT deviceId, WAVEINCAPSA* caps, UINT capsSize);
MMRESULT waveOutGetDevCapsA(UINT deviceId, WAVEOUTCAPSA* caps, UINT capsSize);
// The output's present volume: left channel in the low 16 bits, right in the high 16 bits,
// each 0 .. 0xFFFF. device is WAVE_MAPPER.
MMRESULT waveOutGetVolume(UINT device, DWORD* volume);
