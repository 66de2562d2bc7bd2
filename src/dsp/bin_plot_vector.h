// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The magnitude and scale step, written once for every instruction set. Only the kernel files
// include this, each instantiating VectorPlot with register traits of its own (internal to that
// file, so the instantiations, compiled for different processors, never merge):
//   width                    bins per register
//   Doubles, Floats, Ints    registers of `width` doubles, floats and 32-bit integers
//   squaredModuli(p)         re^2 + im^2 of the `width` points from p, exact in 64 bits, rounded
//                            once to double as a scalar conversion rounds it
//   broadcast(d), mul(a, b), sqrt(a)
//                            on Doubles, correctly rounded
//   toFloat(d), toDouble(f)  Doubles rounded to nearest Floats; Floats widened exactly
//   truncate(d)              Doubles to Ints, toward zero
//   zero(), store(p, i)      Ints of 0; `width` values to p, any alignment
//   patterns(f)              the bit patterns of Floats, as Ints
//   and on Ints the lanes LogScaleTable::lookup uses (see log_scale_table.h).
//
// Why it equals plotValue(binMagnitude(point), vScale): each step is the scalar one's operation,
// correctly rounded lane by lane, in the same order and precision (formulas.h), and the
// logarithmic scale is read from the table by the same lookup as LogScaleTable::value.

#include "dsp/bin_plot_kernels.h"
#include "dsp/formulas.h"
#include "dsp/log_scale_table.h"

#include <cstdint>

namespace plotkernels {

template <class V> struct VectorPlot {
    using Doubles = typename V::Doubles;
    using Floats = typename V::Floats;
    using Ints = typename V::Ints;

    // count: a multiple of width. logTable: LogScaleTable's entries, for Scale::logarithmicTable
    // only (every point's magnitude, below 2^24, lies inside that table).
    static void plotBins(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
        const uint32_t* logTable, int32_t* plotVal)
    {
        const Doubles gain = V::broadcast(vScale);
        const Doubles sqrtScale = V::broadcast(kSqrtPlotScale);
        for (int32_t k = 0; k < count; k += V::width) {
            const Floats mag = magnitudes(spectrum + k);
            Ints values = V::zero();
            switch (scale) {
            case Scale::linear:
                values = V::truncate(V::mul(gain, V::toDouble(mag)));
                break;
            case Scale::squareRoot:
                values = V::truncate(V::mul(V::sqrt(V::toDouble(mag)), sqrtScale));
                break;
            case Scale::logarithmicTable:
                values = LogScaleTable::lookup<V>(V::patterns(mag), logTable);
                break;
            }
            V::store(plotVal + k, values);
        }
    }

private:
    // binMagnitude for width points.
    static Floats magnitudes(const cpx* points)
    {
        const Doubles modulus = V::sqrt(V::squaredModuli(points));
        return V::toFloat(V::mul(modulus, V::broadcast(kInverseMagnitudeDivisor)));
    }
};

} // namespace plotkernels
