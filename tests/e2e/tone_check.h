// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whether a screenshot shows a tone being recorded: the trace peaks at the tone's band, clearly
// above the baseline, on the Normal horizontal scale. The tests that follow recording through
// faults and moves of the source look for their tones with it.

#include "window_picture.h"

// The plot column of a tone of that frequency (hertz) on the Normal horizontal scale: its
// nearest band of 44,100 / 4096 Hz.
int toneColumn(int hz);

// The trace's highest point (the first column at that height) is at the column, more than a few
// rows above the baseline.
bool toneShowsAt(const WindowPicture& shot, int column);
