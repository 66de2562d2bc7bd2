// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The vectorised butterflies behind fft::transform, one entry point per instruction set. Each
// gives the scalar transform's result to the bit: the same wrapping 32-bit products, arithmetic
// shifts and wrapping sums, lane by lane, only several butterflies at once.
//
// Each entry point is compiled for its own instruction set (see x86/CMakeLists.txt) and may be
// called only on a processor that has it; fft chooses among them. They read only in and the tables,
// and write only out, so they are safe on any thread with its own out.

#include "dsp/cpx.h"

#include <cstdint>

namespace fftkernels {

// Twiddle factors are integers scaled by 2^kTwiddleShift; every twiddle product is shifted right
// arithmetically by it.
inline constexpr int32_t kTwiddleShift = 10;

// What the kernels need of an engine: its size and its tables, all owned by the engine.
struct Butterflies {
    int32_t bits; // log2 of the number of points, at least the kernel's minimum below
    const int32_t* bitrev; // the engine's bit-reversal table, 2^bits entries
    // Per stage, the twiddles in the form the vector products use: the stage whose span is s
    // (1, 2, 4 ... 2^(bits-1)) keeps the twiddle of its butterfly column j (0 ... s - 1) at entry
    // s + j, as (cw, cw) in twiddleCos and (-sw, sw) in twiddleSin. Entry 0 is unused.
    const cpx* twiddleCos;
    const cpx* twiddleSin;
};

#if defined(__x86_64__)
// Smallest sizes (log2) each kernel handles; below them fft uses the scalar transform.
inline constexpr int32_t kSse2MinBits = 4;
inline constexpr int32_t kAvx2MinBits = 5;
inline constexpr int32_t kAvx512MinBits = 6;

// in: 2^bits points, only read; out: 2^bits points, completely overwritten; no overlap.
void transformSse2(const Butterflies& b, const cpx* in, cpx* out);
// Needs AVX2.
void transformAvx2(const Butterflies& b, const cpx* in, cpx* out);
// Needs AVX-512 F.
void transformAvx512(const Butterflies& b, const cpx* in, cpx* out);
#endif

} // namespace fftkernels
