// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's capture, block pipeline and device report: one-line calls into audio/, with the
// window's state as their arguments.

#include "app/form1.h"
#include "audio/block_analysis.h"
#include "audio/capture.h"
#include "audio/device_caps.h"

void TForm1::Button1Click(TObject* /*Sender*/) { startCapture(capture, Handle, previousBlock); }

void TForm1::StopButtonClick(TObject* /*Sender*/) { stopCapture(capture); }

// The road of one block: reclaimed from the device, analysed and drawn while recording, queued
// again. Each step's results are handed to the next ones as arguments.
void TForm1::MMWimData(TMessage& /*Message*/)
{
    if (const Block* block = reclaimBlock(capture)) {
        results.peaks = AssembleFrame(*block, results.frame);
        ShowClipIndicator(results.peaks.clipping);
        results.levelDb = AnalyseFrame(results.frame, results.peaks, results.plotVal);
        DrawLevelBar(results.levelDb);
        DrawTrace(results.plotVal, results.peaks.clipping);
    }
    requeueBlock(capture);
}

FramePeaks TForm1::AssembleFrame(const Block& block, std::span<cpx, kFrameSamples> frame)
{
    return assembleBlockFrame(previousBlock, block, hanning, frame);
}

float TForm1::AnalyseFrame(std::span<const cpx, kFrameSamples> frame, const FramePeaks& peaks,
    std::span<std::int32_t, kBins> plotVal)
{
    return analyseFrame(*fftEngine, frame, vScale, peaks, results.spectrum, plotVal);
}

void TForm1::Devicecapabilities1Click(TObject* /*Sender*/) { showDeviceCapabilities(); }
