// The two stages of the block analysis, on the window's buffers and working storage.

#include "app/form1.h"

// The frame is the previous block followed by the block just returned, buffer bufIndex. The
// previous block's buffer, (bufIndex + 3) mod 4, is queued with the device again, so it is read
// from the copy made when it was handled; this block is copied in turn for the next frame.
void TForm1::AssembleFrame()
{
    peaks = assembleFrame(previousBlock, waveBuf[bufIndex], hanning, frame);
    previousBlock = waveBuf[bufIndex];
}

void TForm1::AnalyseFrame()
{
    levelDb = analyseFrame(*fftEngine, frame, vScale, peaks, spectrum, plotVal);
}
