#pragma once
// The main window: every control and menu of the program, all of its state, and its handlers.
// Everything here runs on the GUI thread, one handler at a time; the wave device only posts
// MM_WIM_DATA, which Dispatch sends to MMWimData.
//
// The class is declared here once; its methods are defined in the folder of their subsystem:
// app/ (construction, form description, layout, close, menu commands, About), audio/ (capture,
// block analysis, device capabilities report), display/ (clip indicator, level bar, trace, rulers).

#include "dsp/analysis.h"
#include "dsp/fft.h"
#include "platform/vcl/vcl.h"
#include "platform/wave/wave.h"

#include <array>
#include <cstdint>
#include <memory>

// Capture buffers circulating between the device and the window.
inline constexpr int kWaveBuffers = 4;
// Bytes in one capture buffer: one block of 16-bit samples.
inline constexpr DWORD kBlockBytes = kBlockSamples * sizeof(std::int16_t);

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
    std::array<std::array<std::int16_t, kBlockSamples>, kWaveBuffers> waveBuf {}; // buffer i: row i
    std::int32_t bufIndex {}; // 0 .. 3: the buffer whose return is expected next
    std::int32_t hScale {}; // 1, 2 or 3 plot values per pixel column
    std::int32_t vDiv {}; // plot units per pixel row
    std::int32_t vScale {}; // vertical scale code: 1 .. 32 linear, -2 square root, 132 log
    std::int32_t recording {}; // 1 while the input device is open and capturing
    HWAVEIN hWaveIn {};
    std::array<WAVEHDR, kWaveBuffers> waveHdr {}; // header i describes buffer i
    std::unique_ptr<fft> fftEngine;
    std::array<std::int32_t, kFrameSamples> hanning {};

    // The block handled last, copied while its message was handled (at Start: buffer 3): the older
    // half of the next frame. Its buffer is queued with the device again by then, so the device
    // may be writing into it.
    std::array<std::int16_t, kBlockSamples> previousBlock {};

    // Results of the block being handled; kept here so that no block allocates.
    std::array<cpx, kFrameSamples> frame {};
    std::array<cpx, kFrameSamples> spectrum {};
    std::array<std::int32_t, kBins> plotVal {};
    FramePeaks peaks {};
    float levelDb {};

    void loadFormDescription();

    // The block pipeline and its steps.
    void MMWimData(TMessage& Message);
    void AssembleFrame();
    void AnalyseFrame();
    void ShowClipIndicator();
    void DrawLevelBar();
    void DrawTrace();

    // Capture helpers.
    void prepareHeader(int index);
    void stopRecording();

    // The rulers.
    void DrawVerticalRuler();
    void DrawFreqScale();
};

extern TForm1* Form1;
