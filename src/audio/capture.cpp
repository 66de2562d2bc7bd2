// Capture: the Start and Stop sequences and the per-block pipeline. Four buffers circulate between
// the wave device and the window; the device fills them in the order queued and posts one
// MM_WIM_DATA per filled buffer, so the buffer a message reports is always bufIndex.

#include "app/form1.h"

namespace {

constexpr WORD kChannels = 1;
constexpr DWORD kSampleRate = 44100;
constexpr WORD kBitsPerSample = 16;
constexpr WORD kBlockAlign = kChannels * kBitsPerSample / 8;

constexpr UINT kHeaderSize = sizeof(WAVEHDR);
constexpr UINT kErrorTextChars = 256;

constexpr const char* kOpenFailedCaption = "Failed to open waveform input device.";
constexpr const char* kAddFailedText = "Failed to read block from device";
constexpr const char* kStartFailedText = "Failed to start recording";

void warn(const char* text) { MessageBoxA(Application->Handle, text, nullptr, MB_ICONWARNING); }

// Waits until the device has filled the buffer (or has been closed, which ends the wait at once).
void reclaim(HWAVEIN device, WAVEHDR& header)
{
    while (waveInUnprepareHeader(device, &header, kHeaderSize) == WAVERR_STILLPLAYING) { }
}

} // namespace

// Sets up header index for its buffer and prepares it, as before every queueing.
void TForm1::prepareHeader(int index)
{
    WAVEHDR& header = waveHdr[index];
    header.lpData = reinterpret_cast<char*>(waveBuf[index].data());
    header.dwBufferLength = kBlockBytes;
    header.dwBytesRecorded = 0;
    header.dwUser = 0;
    header.dwFlags = 0;
    header.dwLoops = 0;
    waveInPrepareHeader(hWaveIn, &header, kHeaderSize);
}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    if (recording)
        return;

    WAVEFORMATEX format {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate * kBlockAlign;
    format.nBlockAlign = kBlockAlign;
    format.wBitsPerSample = kBitsPerSample;
    format.cbSize = 0;

    const MMRESULT opened = waveInOpen(&hWaveIn, WAVE_MAPPER, &format,
        reinterpret_cast<std::uintptr_t>(static_cast<HWND>(Handle)), 0, CALLBACK_WINDOW);
    if (opened != MMSYSERR_NOERROR) {
        char text[kErrorTextChars];
        waveInGetErrorTextA(opened, text, kErrorTextChars);
        Application->MessageBox(text, kOpenFailedCaption, MB_ICONWARNING);
        return;
    }

    // The first frame's older half is buffer 3 as it stands now (silence after the window's
    // creation, else the device's last writing into it before the previous Stop), taken before
    // the buffer goes to the device.
    previousBlock = waveBuf[kWaveBuffers - 1];

    // A device that could not be set going is closed again after the box, so that no capture
    // stream stays open behind the user's back; the next Start opens it afresh.
    for (int i = 0; i < kWaveBuffers; ++i) {
        prepareHeader(i);
        if (waveInAddBuffer(hWaveIn, &waveHdr[i], kHeaderSize) != MMSYSERR_NOERROR) {
            warn(kAddFailedText);
            waveInClose(hWaveIn);
            return;
        }
    }
    bufIndex = 0;
    if (waveInStart(hWaveIn) != MMSYSERR_NOERROR) {
        warn(kStartFailedText);
        waveInClose(hWaveIn);
        return;
    }
    recording = 1;
}

void TForm1::StopButtonClick(TObject* /*Sender*/) { stopRecording(); }

// The device is never stopped or reset, so each queued buffer is reclaimed only once the device
// has filled it: this waits up to four block times (a device that sends nothing is given up as
// lost after half a second). Their messages arrive after the close and only advance bufIndex.
void TForm1::stopRecording()
{
    if (!recording)
        return;
    for (WAVEHDR& header : waveHdr)
        reclaim(hWaveIn, header);
    waveInClose(hWaveIn);
    recording = 0;
}

void TForm1::MMWimData(TMessage& /*Message*/)
{
    reclaim(hWaveIn, waveHdr[bufIndex]);
    if (recording) {
        AssembleFrame();
        ShowClipIndicator();
        AnalyseFrame();
        DrawLevelBar();
        DrawTrace();

        // A failed re-queue (the device lost, its server gone) ends recording as with Stop, and
        // before its one box: the messages handled while the box is open, for the rest of the
        // device's buffers, then find the window stopped and only advance bufIndex.
        prepareHeader(bufIndex);
        if (waveInAddBuffer(hWaveIn, &waveHdr[bufIndex], kHeaderSize) != MMSYSERR_NOERROR) {
            stopRecording();
            warn(kAddFailedText);
            return;
        }
    }
    bufIndex = (bufIndex + 1) % kWaveBuffers;
}
