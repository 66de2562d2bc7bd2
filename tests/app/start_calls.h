// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The wave calls a successful Start makes on the scripted driver, in order: open, then each of
// the four buffers prepared and queued, then start.

#include "form1_fixture.h"

#include <vector>

using Calls = std::vector<WaveCall>;

inline Calls startCalls()
{
    Calls calls { { WaveOp::Open, -1 } };
    for (int i = 0; i < kWaveBuffers; ++i) {
        calls.push_back({ WaveOp::Prepare, i });
        calls.push_back({ WaveOp::Add, i });
    }
    calls.push_back({ WaveOp::Start, -1 });
    return calls;
}
