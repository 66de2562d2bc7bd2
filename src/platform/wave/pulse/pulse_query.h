// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Questions to the PulseAudio server about its default output (sink) and input (source), asked
// by the capabilities report one after another: the output, its volume, the input.
//
// One connection answers all three. The first question takes a snapshot of the server's default
// sink and source over a connection of its own, which is closed again at once; the next questions
// are answered from it. A snapshot answers each question at most once, and only within
// kQueryBurst of being taken; any other question takes a new one. So a server that stopped
// answering costs the report one kServerAnswerLimit (driver.h), not three.
//
// On failure the record or word is left untouched and the result says why: MMSYSERR_NODRIVER
// when no server can be reached, MMSYSERR_BADDEVICEID when the server has no such default device,
// MMSYSERR_ERROR when it does not answer in time.
//
// Threads: one thread at a time, the one that makes the wave calls; a question blocks it until the
// server has answered, at most kServerAnswerLimit.

#include "platform/wave/wave_client.h"
#include "platform/wave/wave_types.h"

#include <bitset>
#include <chrono>
#include <memory>
#include <string>

// The report's three questions come within microseconds of each other; a question later than this
// after the snapshot is another report's.
constexpr std::chrono::milliseconds kQueryBurst { 200 };

class PulseQueries {
public:
    // The client names the connection on the server.
    explicit PulseQueries(WaveClient client);
    ~PulseQueries();
    PulseQueries(const PulseQueries&) = delete;
    PulseQueries& operator=(const PulseQueries&) = delete;

    // szPname: the sink's description in Windows-1252, at most 31 characters; dwFormats: every
    // format bit, since the server converts and resamples whatever a stream sends; wChannels: the
    // sink's channels; dwSupport: volume control always, left/right volume with two or more
    // channels, sample-accurate position when the sink reports its latency exactly.
    MMRESULT outputCaps(WAVEOUTCAPSA& caps);
    // As above for the source, without dwSupport.
    MMRESULT inputCaps(WAVEINCAPSA& caps);
    // The sink's volume, each channel scaled from PulseAudio's 100 % to 0xFFFF and clamped there:
    // left in the low 16 bits, right in the high 16 bits; a mono sink gives both the same.
    MMRESULT outputVolume(DWORD& volume);

    struct Snapshot;

private:
    enum Question { kOutputCaps, kOutputVolume, kInputCaps, kQuestions };

    // The snapshot that answers the question: the present one when it may, else a new one.
    const Snapshot& answer(Question question);

    const WaveClient client_;
    std::unique_ptr<Snapshot> snapshot_;
    std::chrono::steady_clock::time_point taken_;
    std::bitset<kQuestions> answered_;
};
