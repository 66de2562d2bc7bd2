// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: every control and menu of the program, all of its state, and its handlers.
// Everything here runs on the GUI thread, one handler at a time; the wave device only posts
// MM_WIM_DATA, which Dispatch sends to MMWimData.
//
// The class is declared here and defined in app/, under the design's names. The methods of the
// capture, the block pipeline and the drawing are one-line calls into audio/ and display/, which
// take the window's state as arguments and know nothing of the window.

#include "audio/block_analysis.h"
#include "audio/capture.h"
#include "dsp/analysis.h"
#include "dsp/fft.h"
#include "platform/vcl/vcl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class TForm1 : public TForm {
public:
    // Components of the form description, owned by the window.
    TButton* Button1;
    TButton* StopButton;
    TGroupBox* GroupBox4;
    TPanel* Panel1;
    TImage* Image2;
    TMainMenu* MainMenu1;
    TMenuItem* About1;
    TMenuItem* Scales1;
    TMenuItem* x1linear1;
    TImage* Image1;
    TLabel* Label1;
    TGroupBox* GroupBox1;
    TPanel* Panel2;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TPanel* Panel3;
    TMenuItem* x2linear1;
    TMenuItem* x4linear1;
    TMenuItem* x8linear1;
    TMenuItem* x16linear1;
    TMenuItem* x32linear1;
    TMenuItem* N132dBlogarithmic1;
    TMenuItem* Help1;
    TMenuItem* Devicecapabilities1;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TMenuItem* Horizontalscale1;
    TMenuItem* HNormal1;
    TMenuItem* HCompressedx21;
    TMenuItem* HCompressedx31;
    TMenuItem* squarerootcompressed1;

    // Event handlers, wired by the form description.
    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void StopButtonClick(TObject* Sender);
    void About1Click(TObject* Sender);
    void x1linear1Click(TObject* Sender);
    void x2linear1Click(TObject* Sender);
    void x4linear1Click(TObject* Sender);
    void x8linear1Click(TObject* Sender);
    void x16linear1Click(TObject* Sender);
    void x32linear1Click(TObject* Sender);
    void N132dBlogarithmic1Click(TObject* Sender);
    void FormResize(TObject* Sender);
    void Devicecapabilities1Click(TObject* Sender);
    void HNormal1Click(TObject* Sender);
    void HCompressedx21Click(TObject* Sender);
    void HCompressedx31Click(TObject* Sender);
    void squarerootcompressed1Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // The message map: MM_WIM_DATA goes to MMWimData, everything else to TForm.
    void Dispatch(void* Message) override;

private:
    // Lets the window tests read the state below.
    friend struct TForm1Probe;

    // Main-window state, zero until the constructor sets the defaults.
    WaveCapture capture; // waveBuf, bufIndex, recording, hWaveIn, waveHdr
    std::int32_t hScale {}; // 1, 2 or 3 plot values per pixel column
    std::int32_t vDiv {}; // plot units per pixel row
    std::int32_t vScale {}; // vertical scale code: 1 .. 32 linear, -2 square root, 132 log
    std::unique_ptr<fft> fftEngine;
    std::array<std::int32_t, kFrameSamples> hanning {};

    // The block handled last, copied while its message was handled (at Start: buffer 3): the older
    // half of the next frame. Its buffer is queued with the device again by then, so the device
    // may be writing into it.
    Block previousBlock {};

    // What the pipeline makes of the block being handled; kept here so that no block allocates.
    BlockResults results;

    void loadFormDescription();

    // The block pipeline, in the order MMWimData runs its steps: the block returned by the device
    // into the frame and its peaks, the clip flag to the indicator, the frame into the plot values
    // and the level, the level to the bar, the plot values to the trace.
    void MMWimData(TMessage& Message);
    FramePeaks AssembleFrame(const Block& block, std::span<cpx, kFrameSamples> frame);
    void ShowClipIndicator(bool clipping);
    float AnalyseFrame(std::span<const cpx, kFrameSamples> frame, const FramePeaks& peaks,
        std::span<std::int32_t, kBins> plotVal);
    void DrawLevelBar(float levelDb);
    void DrawTrace(std::span<const std::int32_t, kBins> plotVal, bool clipping);

    // The rulers, for the window's vDiv and hScale.
    void DrawVerticalRuler();
    void DrawFreqScale();
};

extern TForm1* Form1;
