// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/bin_plot.h"

#include "dsp/bin_plot_kernels.h"
#include "dsp/cpu_features.h"
#include "dsp/formulas.h"
#include "dsp/log_scale_table.h"

namespace {

// The fastest first.
constexpr PathNeed<PlotPath> kPlotPaths[] = { { PlotPath::avx512, InstructionSet::avx512 },
    { PlotPath::avx2, InstructionSet::avx2 }, { PlotPath::scalar, InstructionSet::portable } };

// Scalar route for one bin: it serves whole blocks when no kernel runs and the leftover bins when
// one does.
int32_t plotOne(float mag, int32_t vScale)
{
    return vScale == kLogarithmicScale ? LogScaleTable::instance().value(mag)
                                       : plotValue(mag, vScale);
}

#if defined(__x86_64__)
using PlotKernel
    = void (*)(const cpx*, int32_t, plotkernels::Scale, int32_t, const uint32_t*, int32_t*);

// The bins the vector kernel handles, and the scale it computes for vScale.
bool vectorScale(int32_t vScale, plotkernels::Scale& scale)
{
    // Tested before the threshold, so the code that has a table gets it whatever the threshold
    // test would say.
    if (vScale == kLogarithmicScale) {
        scale = plotkernels::Scale::logarithmicTable;
    } else if (vScale > kLogarithmicThreshold) {
        // scale keeps the caller's value here, so it may be used only after a true result.
        return false; // a logarithmic code without a table
    } else if (vScale == kSquareRootScale) {
        scale = plotkernels::Scale::squareRoot;
    } else {
        scale = plotkernels::Scale::linear;
    }
    return true;
}

// The first bins of 0 ... count - 1 by kernel, whole registers of width bins; returns the number
// done.
int32_t plotBinsBy(PlotKernel kernel, int32_t width, const cpx* spectrum, int32_t count,
    int32_t vScale, int32_t* plotVal)
{
    plotkernels::Scale scale {};
    if (!vectorScale(vScale, scale)) {
        // Zero bins done leaves the whole block to the scalar loop in plotBins.
        return 0;
    }
    // The other scales get a null table.
    const uint32_t* table = scale == plotkernels::Scale::logarithmicTable
        ? LogScaleTable::instance().entries()
        : nullptr;
    // Rounds down to whole registers: 21 bins at width 8 give 16 here and leave 5 for the scalar
    // loop.
    const int32_t done = count - count % width;
    kernel(spectrum, done, scale, vScale, table, plotVal);
    return done;
}
#endif

} // namespace

bool supportsPlotPath(PlotPath path) { return supportedBy(kPlotPaths, path); }

PlotPath fastestPlotPath() { return fastestOf(kPlotPaths); }

void plotBins(const cpx* spectrum, int32_t count, int32_t vScale, int32_t* plotVal)
{
    plotBins(spectrum, count, vScale, plotVal, fastestPlotPath());
}

// path is not checked against the processor here, so a caller naming one must first ask
// supportsPlotPath; a kernel using instructions the processor lacks would fault.
void plotBins(const cpx* spectrum, int32_t count, int32_t vScale, int32_t* plotVal, PlotPath path)
{
    // Stays 0 on the scalar path and on targets other than x86-64.
    int32_t done = 0;
#if defined(__x86_64__)
    switch (path) {
    case PlotPath::scalar:
        break;
    case PlotPath::avx2:
        done = plotBinsBy(
            plotkernels::plotBinsAvx2, plotkernels::kAvx2Bins, spectrum, count, vScale, plotVal);
        break;
    case PlotPath::avx512:
        done = plotBinsBy(plotkernels::plotBinsAvx512, plotkernels::kAvx512Bins, spectrum, count,
            vScale, plotVal);
        break;
    }
#else
    (void)path;
#endif
    // Resumes where the kernel stopped, so each bin is written by one route only.
    for (int32_t k = done; k < count; ++k) {
        plotVal[k] = plotOne(binMagnitude(spectrum[k]), vScale);
    }
}
