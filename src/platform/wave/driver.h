// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The interface between the wave calls of wave.h and a driver that does the recording. The
// program runs on the driver of the desktop's sound server (desktop_driver.h); tests put a
// scripted driver in its place with setWaveDriver.
//
// Threads. Every member of WaveDriver is called on one thread at a time, the thread that makes the
// wave calls (the GUI thread in the program, the test's thread in tests). A driver fills buffers
// on a capture thread of its own. That thread only copies samples into queued buffers, marks them
// done and calls the WaveBufferDone notifier; it runs none of the program's code, touches no
// widget and allocates nothing per block. The queue of buffers is shared between the two threads
// only behind the driver's own lock. The capture thread is an ordinary thread: where a sound
// server runs its graph's cycles on a realtime thread inside the program (PipeWire's data
// thread), the driver does there only what takes no lock and allocates nothing: it takes the
// cycle's sound and hands it over through a fixed area, waking the capture thread once a block.
// No queue lock and no notifier run on that thread.

#include "platform/wave/wave_types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// How long unprepare waits for a queued buffer to be filled before it answers
// WAVERR_STILLPLAYING: long enough that a caller polling it does not spin the CPU, short against
// one block (46.4 ms).
constexpr std::chrono::milliseconds kStillPlayingWait { 2 };

// A caller that has waited this long for a queued buffer (unprepare answering
// WAVERR_STILLPLAYING call after call) without a single byte of sound arriving has a server that
// stopped answering: the device is then lost. Four block times (185.8 ms) is all a working device
// ever keeps a waiting caller; a hung one must not freeze the window for a second.
constexpr std::chrono::milliseconds kWaitWithoutSound { 500 };
// Calls further apart than this are separate waits: a caller that asked once and went away was
// not waiting in between.
constexpr std::chrono::milliseconds kWaitCallGap { 50 };

// How long connecting to the sound server and everything asked right afterwards may take together
// before the driver gives up on the server. The window waits for it (Start's open, the
// capabilities report), so a server that stopped answering must not hold it for a second; a
// working one answers in milliseconds.
constexpr std::chrono::milliseconds kServerAnswerLimit { 750 };

// A capture thread that has had buffers waiting this long without a byte of sound while the
// program was not waiting for them has a server that stopped sending: the device is then lost.
// Far longer than any gap a working server leaves (some sources send two seconds at a time).
constexpr std::chrono::seconds kStallLimit { 5 };

// Reports one filled buffer: the handle of the device that filled it and its header. A driver
// calls it once per buffer, in the order the buffers were queued, on its capture thread (or on the
// thread that completes the buffer), while it holds its queue lock. The notifier must only hand
// the report on (post a message, push onto a queue of its own) and return: it must not call the
// driver, block, or run program code. It is never called after close has returned for the handle.
using WaveBufferDone = std::function<void(HWAVEIN handle, WAVEHDR* header)>;

class WaveDriver {
public:
    virtual ~WaveDriver() = default;

    // Opens the default input for the format (PCM). On success stores a new handle, never used
    // before in this process, and returns 0; done is called for every buffer filled from then
    // until close.
    virtual MMRESULT open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done) = 0;
    // Marks the header prepared (WHDR_PREPARED). WAVERR_STILLPLAYING while it is queued.
    virtual MMRESULT prepare(HWAVEIN handle, WAVEHDR* header) = 0;
    // Appends a prepared header to the device's queue: WAVERR_UNPREPARED when it is not prepared,
    // MMSYSERR_INVALHANDLE on a closed handle, MMSYSERR_NODRIVER once the device has been lost.
    virtual MMRESULT add(HWAVEIN handle, WAVEHDR* header) = 0;
    // Starts filling the queued buffers, and the ones queued later, until close.
    virtual MMRESULT start(HWAVEIN handle) = 0;
    // WAVERR_STILLPLAYING while the buffer is queued and not yet filled, after waiting up to
    // kStillPlayingWait for it to be filled; otherwise clears WHDR_PREPARED and returns 0.
    // MMSYSERR_INVALHANDLE at once on a closed handle. Once the caller has waited
    // kWaitWithoutSound without any sound arriving, the device is lost (MMSYSERR_ERROR): every
    // queued buffer is completed with what it holds and reported, this call returns 0, and later
    // adds fail.
    virtual MMRESULT unprepare(HWAVEIN handle, WAVEHDR* header) = 0;
    // Stops capture and releases the device, also with buffers still queued, within one block
    // time. The queued headers are left as they are and no longer touched. The handle is closed
    // for good: every later call with it returns MMSYSERR_INVALHANDLE.
    virtual MMRESULT close(HWAVEIN handle) = 0;

    // The driver's plain-words description of an error code, in Windows-1252.
    virtual std::string errorText(MMRESULT error) const = 0;

    // Capabilities of the default output and input, and the output's present volume (left in the
    // low 16 bits, right in the high 16 bits). On failure the record or word is left untouched.
    virtual MMRESULT outputCaps(WAVEOUTCAPSA& caps) = 0;
    virtual MMRESULT inputCaps(WAVEINCAPSA& caps) = 0;
    virtual MMRESULT outputVolume(DWORD& volume) = 0;
};

// Puts a driver behind the wave calls; null restores the desktop's driver (created on first
// use). Handles opened on the previous driver are invalid afterwards. Tests only; call it
// on the thread that makes the wave calls, while no wave call is running. Defined with the wave
// calls (wave.cpp).
void setWaveDriver(std::shared_ptr<WaveDriver> driver);
