// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Wave audio input and the device capability queries the program calls. The calls go to the
// active wave driver (see driver.h): PulseAudio for the program, a scripted driver in tests.
//
// Threads: every function here is called on the GUI thread. The driver fills buffers on its own
// capture thread and reports each filled buffer by posting MM_WIM_DATA to the window given at
// open, once per buffer, in the order the buffers were queued.

#include "platform/wave/wave_types.h"

#include <cstdint>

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
