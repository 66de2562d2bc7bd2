// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The text of the "Soundcard Device Capabilities" box: what the default wave output and input
// devices claim, one fact per line.
//
// Pure formatting on records the caller has filled; no device is queried here. Safe on any
// thread; the program calls it on the GUI thread from Devicecapabilities1Click.

#include "platform/wave/wave.h"

#include <cstddef>
#include <string>

// Characters of the area the report is built in, terminator included. Every piece is appended
// with the room that is left, so the area cannot overflow whatever the records hold.
inline constexpr std::size_t kReportChars = 1024;
// Characters of the longest report the pieces can make (two 31-character names, every format
// bit, both volume bits with volume 0xffffffff, no sample-accurate claim), terminator excluded.
inline constexpr std::size_t kLongestReportChars = 585;
static_assert(kLongestReportChars < kReportChars);
// Characters of the area for the present volume, terminator included: "L:0xffff R:0xffff" is 17.
inline constexpr std::size_t kVolumeChars = 20;

// Builds the report from the output device's capabilities, its present volume (left channel in
// the low 16 bits, right in the high 16; read only when out.dwSupport has WAVECAPS_VOLUME) and
// the input device's capabilities. Lines, each ending in '\n':
//   "WaveOut driver: <name>"
//   one line per sample rate with at least one output format bit: " 11.025kHz :", " 22.050kHz :",
//     " 44.100kHz :", then " 8bit mono", " 16bit mono", " 8bit stereo", " 16bit stereo" for the
//     bits that are set, in that order
//   the volume line: " Supports volume control" and/or " (L/R independent)", possibly empty
//   " Present volume: <L:%#x R:%#x or %#x>" when WAVECAPS_VOLUME is set
//   the claim (or denial) of sample-accurate position information
//   an empty line, "WaveIn driver: <name>", and the input's rate lines.
// A name is read up to its terminator or its 31st character, whichever comes first, so a record
// whose name lacks a terminator is never read past. Format bits above WAVE_FORMAT_4S16 and
// support bits other than volume, L/R volume and sample-accurate are ignored.
// Returns at most kReportChars - 1 characters (in practice at most kLongestReportChars).
std::string buildDeviceCapsReport(const WAVEOUTCAPSA& out, DWORD volume, const WAVEINCAPSA& in);
