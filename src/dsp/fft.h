// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dsp/cpx.h"

#include <cstdint>
#include <memory>
#include <span>

// Fixed-point discrete Fourier transform of 2^bits complex points.
//
// out[k] approximates the sum over m of in[m] * e^(+2*pi*i*m*k/n): the exponent is positive and
// nothing is normalised, so a constant input v gives out[0] = n * v. The twiddle factors are
// integers scaled by 1024, every twiddle product is shifted right by 10 (rounding toward minus
// infinity), and all arithmetic wraps modulo 2^32 like two's-complement hardware, with no
// saturation. The result is exact to the integer while every point entering a butterfly has a
// magnitude below 2^21; beyond that it wraps and the wrapped value is used as it is. Inputs of
// magnitude up to 4096 (the windowed audio frame) never wrap in the additions.
//
// Floating point is used only by the constructor, to build the tables; the transform uses none and
// allocates nothing.
//
// The transform has several paths that give the same result to the bit: the scalar one, which is
// the reference, and vectorised ones for x86-64 (SSE2, which every x86-64 processor has, AVX2 and
// AVX-512). The constructor picks the fastest one the processor runs (see cpu_features.h); other
// architectures have only the scalar path. Sizes too small for a vector path (below 2^4, 2^5 and
// 2^6 points) use the scalar one instead.
//
// Ownership: the object owns its tables (n entries each), allocated by the constructor and
// released by the destructor; it can be neither copied nor moved. After construction it never
// changes, so transform() may be called from any thread, by several at once, as long as each caller
// passes its own output array. The program creates one engine of 12 bits (4096 points) on the GUI
// thread and keeps it until it ends.
class fft {
public:
    enum class Path { scalar, sse2, avx2, avx512 };

    // Whether this processor can run path: scalar always; sse2 on every x86-64; avx2 and avx512
    // (AVX-512 F and DQ) when the processor and the operating system support them.
    static bool supports(Path path);
    // The path's name in lower case ("scalar", "sse2", "avx2", "avx512"), for reports and tests.
    static const char* pathName(Path path);

    // log2Size: log2 of the number of points, 1 or more (the program passes 12). Not checked.
    // Throws std::bad_alloc if a table cannot be allocated.
    explicit fft(int32_t log2Size);
    ~fft();

    fft(const fft&) = delete;
    fft& operator=(const fft&) = delete;

    // in: n points, only read. out: n points, completely overwritten, natural order.
    // The two arrays must not overlap.
    // Takes path().
    void transform(const cpx* in, cpx* out) const;
    // The same by the given path, which must be one this processor supports.
    void transform(const cpx* in, cpx* out, Path path) const;
    // The path transform(in, out) takes: the fastest one supported, chosen at construction.
    Path path() const { return fastest; }

    // Read-only views, for checks of the engine: the number of points n and the three tables.
    int32_t size() const { return n; }
    std::span<const int32_t> bitReversal() const { return { bitrev.get(), tableSize() }; }
    std::span<const int32_t> cosineTable() const { return { costab.get(), tableSize() }; }
    std::span<const int32_t> sineTable() const { return { sintab.get(), tableSize() }; }

private:
    std::size_t tableSize() const { return static_cast<std::size_t>(n); }
    void transformScalar(const cpx* in, cpx* out) const;

    int32_t bits; // log2 of the number of points
    int32_t bitsM1; // bits - 1: log2 of the number of butterfly groups in the first stage
    int32_t n; // number of points, 2^bits
    std::unique_ptr<int32_t[]> bitrev; // bitrev[i]: i with its `bits` low bits reversed
    std::unique_ptr<int32_t[]> costab; // cos(i * step) * unity, truncated toward zero
    std::unique_ptr<int32_t[]> sintab; // sin(i * step) * unity, truncated toward zero
    int32_t unity; // 2^shift: the table value that stands for 1.0
    int32_t shift; // right shift applied to every twiddle product
    // The twiddles per stage for the vector paths: the stage of span s has (cw, cw) and (-sw, sw)
    // of its column j at entry s + j. Entry 0 is unused.
    std::unique_ptr<cpx[]> twiddleCos;
    std::unique_ptr<cpx[]> twiddleSin;
    Path fastest;
};
