// The two stages of the block analysis, on the window's buffers and working storage.

#include "app/form1.h"

// The frame is the previous block, buffer (bufIndex + 3) mod 4, followed by the block just
// returned, buffer bufIndex.
void TForm1::AssembleFrame()
{
    const int previous = (bufIndex + kWaveBuffers - 1) % kWaveBuffers;
    peaks = assembleFrame(
        waveBuf[previous].data(), waveBuf[bufIndex].data(), hanning.data(), frame.data());
}

void TForm1::AnalyseFrame()
{
    levelDb = analyseFrame(*fftEngine, frame.data(), vScale, peaks.peakMax, peaks.peakMin,
        spectrum.data(), plotVal.data());
}
