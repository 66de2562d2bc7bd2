// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The vectorised magnitude and scale step behind plotBins, one entry point per instruction set,
// each an instance of VectorPlot (bin_plot_vector.h). Compiled for its own instruction set
// (see x86/CMakeLists.txt); call only on a processor that has it.

#include "dsp/cpx.h"

#include <cstdint>

namespace plotkernels {

enum class Scale {
    linear, // vScale * mag
    squareRoot, // sqrt(mag) * 128
    logarithmicTable, // kLogarithmicScale, from LogScaleTable's entries
};

#if defined(__x86_64__)
// Bins per register of each kernel.
inline constexpr int32_t kAvx2Bins = 4;
inline constexpr int32_t kAvx512Bins = 8;

// Needs AVX2. count: a multiple of kAvx2Bins; logTable as below.
void plotBinsAvx2(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
    const uint32_t* logTable, int32_t* plotVal);
// Needs AVX-512 F and DQ. count: a multiple of kAvx512Bins. logTable: LogScaleTable's entries, for
// Scale::logarithmicTable only (every point's magnitude lies inside that table).
void plotBinsAvx512(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
    const uint32_t* logTable, int32_t* plotVal);
#endif

} // namespace plotkernels
