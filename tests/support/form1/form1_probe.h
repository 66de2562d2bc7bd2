// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Read and write access to the main window's private state, for the window tests.

#include "app/form1.h"

struct TForm1Probe {
    static std::int32_t& bufIndex(TForm1& form) { return form.capture.bufIndex; }
    static std::int32_t& hScale(TForm1& form) { return form.hScale; }
    static std::int32_t& vDiv(TForm1& form) { return form.vDiv; }
    static std::int32_t& vScale(TForm1& form) { return form.vScale; }
    static std::int32_t& recording(TForm1& form) { return form.capture.recording; }
    static auto& waveBuf(TForm1& form) { return form.capture.waveBuf; }
    static auto& waveHdr(TForm1& form) { return form.capture.waveHdr; }
    static auto& frame(TForm1& form) { return form.results.frame; }
    static auto& plotVal(TForm1& form) { return form.results.plotVal; }
    static FramePeaks& peaks(TForm1& form) { return form.results.peaks; }
    static float& levelDb(TForm1& form) { return form.results.levelDb; }
    static bool hasEngine(TForm1& form) { return form.fftEngine != nullptr; }
    static auto& hanning(TForm1& form) { return form.hanning; }

    // The drawing steps on their own, on the results the test has set.
    static void showClipIndicator(TForm1& form)
    {
        form.ShowClipIndicator(form.results.peaks.clipping);
    }
    static void drawLevelBar(TForm1& form) { form.DrawLevelBar(form.results.levelDb); }
    static void drawTrace(TForm1& form)
    {
        form.DrawTrace(form.results.plotVal, form.results.peaks.clipping);
    }
    static void drawFreqScale(TForm1& form) { form.DrawFreqScale(); }
};
