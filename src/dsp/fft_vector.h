// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The vector transform, written once for every instruction set. Only the kernel files include
// this, each instantiating VectorFft with register traits of its own (internal to that file, so
// the instantiations, compiled for different processors, never merge):
//   Reg                      a register of `width` points, each point (re, im) in two 32-bit lanes
//   width, firstStages       points per register; log2 of the points of one first-pass block
//   load(p), store(p, r)     `width` consecutive points, any alignment
//   broadcast(c)             c in every point
//   add(a, b), sub(a, b)     lane-wise wrapping sum and difference
//   unityProduct(x)          the twiddle product for w = 0, (cw, sw) = (1024, 0)
//   twiddleProduct(x, c, s)  the twiddle product with c = (cw, cw) and s = (-sw, sw) per point
//   storeBlocks(d, out, starts)
//                            d: 2^firstStages registers, d[p] holding point p of `width` blocks,
//                            one per point of the register; block i goes to out + starts[i]
//
// Why it equals the scalar transform: every stage does the scalar stage's butterflies, each on
// the same operands, and butterflies of one stage touch disjoint points, so their order does not
// matter. Within a point, cw * re + (-sw) * im and sw * re + cw * im are the scalar expressions
// modulo 2^32 (negating sw, at most 1023 in magnitude, is exact), and vector products, sums and
// arithmetic shifts are the same wrapping operations lane by lane.

#include "dsp/fft_kernels.h"

#include <cstdint>

namespace fftkernels {

template <class V> struct VectorFft {
    using Reg = typename V::Reg;

    static void transform(const Butterflies& b, const cpx* in, cpx* out)
    {
        firstStages(b, in, out);
        const int32_t n = 1 << b.bits;
        int32_t span = kBlock;
        for (; 4 * span <= n; span *= 4) {
            twoStages(b, span, out);
        }
        if (span < n) {
            oneStage(b, span, out);
        }
    }

private:
    static constexpr int32_t kBlock = 1 << V::firstStages;

    // p with its firstStages low bits reversed.
    static constexpr int32_t reversed(int32_t p)
    {
        int32_t r = 0;
        for (int32_t bit = 0; bit < V::firstStages; ++bit) {
            r = 2 * r + ((p >> bit) & 1);
        }
        return r;
    }

    static void butterfly(Reg& upper, Reg& lower, Reg t)
    {
        lower = V::sub(upper, t);
        upper = V::add(upper, t);
    }

    // Column 0 of every stage has w = 0, whose table entries are exactly 1024 and 0 (cos 0 and
    // sin 0): unityProduct, without multiplications.
    //
    // The bit-reversed copy and the stages whose span is below kBlock, on width blocks of kBlock
    // consecutive output points at once. Point p of the block starting at output point
    // bitrev[r] (r < n / kBlock) is input point reversed(p) * n / kBlock + r, so for each p the
    // blocks of width consecutive r read width consecutive input points: one register per p,
    // one block per lane, and the butterflies of these stages pair whole registers.
    static void firstStages(const Butterflies& b, const cpx* in, cpx* out)
    {
        const int32_t stride = (1 << b.bits) / kBlock;
        Reg cosines[kBlock];
        Reg sines[kBlock];
        for (int32_t i = 1; i < kBlock; ++i) {
            cosines[i] = V::broadcast(b.twiddleCos[i]);
            sines[i] = V::broadcast(b.twiddleSin[i]);
        }
        for (int32_t r0 = 0; r0 < stride; r0 += V::width) {
            Reg d[kBlock];
#pragma GCC unroll 16
            for (int32_t p = 0; p < kBlock; ++p) {
                d[p] = V::load(in + reversed(p) * stride + r0);
            }
#pragma GCC unroll 4
            for (int32_t stage = 0; stage < V::firstStages; ++stage) {
                const int32_t span = 1 << stage;
                // Butterfly q of the stage: column j, in group q / span.
#pragma GCC unroll 8
                for (int32_t q = 0; q < kBlock / 2; ++q) {
                    const int32_t j = q % span;
                    const int32_t top = (q - j) * 2 + j;
                    const Reg t = j == 0
                        ? V::unityProduct(d[top + span])
                        : V::twiddleProduct(d[top + span], cosines[span + j], sines[span + j]);
                    butterfly(d[top], d[top + span], t);
                }
            }
            V::storeBlocks(d, out, b.bitrev + r0);
        }
    }

    // The stages of spans span and 2 * span together, on four points a, a + span, a + 2 * span,
    // a + 3 * span at a time: the first stage pairs a with a + span and a + 2 * span with
    // a + 3 * span (both with column j's twiddle), the second a with a + 2 * span (column j)
    // and a + span with a + 3 * span (column span + j). Every point is loaded and stored once
    // for two stages.
    static void twoStages(const Butterflies& b, int32_t span, cpx* out)
    {
        const int32_t n = 1 << b.bits;
        const int32_t span2 = 2 * span;
        for (int32_t j = 0; j < span; j += V::width) {
            const Reg c1 = V::load(b.twiddleCos + span + j);
            const Reg s1 = V::load(b.twiddleSin + span + j);
            const Reg c2a = V::load(b.twiddleCos + span2 + j);
            const Reg s2a = V::load(b.twiddleSin + span2 + j);
            const Reg c2b = V::load(b.twiddleCos + span2 + span + j);
            const Reg s2b = V::load(b.twiddleSin + span2 + span + j);
            for (int32_t a = j; a < n; a += 2 * span2) {
                Reg x0 = V::load(out + a);
                Reg x1 = V::load(out + a + span);
                Reg x2 = V::load(out + a + span2);
                Reg x3 = V::load(out + a + span2 + span);
                butterfly(x0, x1, V::twiddleProduct(x1, c1, s1));
                butterfly(x2, x3, V::twiddleProduct(x3, c1, s1));
                butterfly(x0, x2, V::twiddleProduct(x2, c2a, s2a));
                butterfly(x1, x3, V::twiddleProduct(x3, c2b, s2b));
                V::store(out + a, x0);
                V::store(out + a + span, x1);
                V::store(out + a + span2, x2);
                V::store(out + a + span2 + span, x3);
            }
        }
    }

    static void oneStage(const Butterflies& b, int32_t span, cpx* out)
    {
        const int32_t n = 1 << b.bits;
        for (int32_t j = 0; j < span; j += V::width) {
            const Reg c = V::load(b.twiddleCos + span + j);
            const Reg s = V::load(b.twiddleSin + span + j);
            for (int32_t top = j; top < n; top += 2 * span) {
                Reg upper = V::load(out + top);
                Reg lower = V::load(out + top + span);
                butterfly(upper, lower, V::twiddleProduct(lower, c, s));
                V::store(out + top, upper);
                V::store(out + top + span, lower);
            }
        }
    }
};

} // namespace fftkernels
