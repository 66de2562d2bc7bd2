// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/capture.h"

#include "platform/vcl/vcl.h"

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

// Sets up header index for its buffer and prepares it, as before every queueing.
void prepareHeader(WaveCapture& capture, int index)
{
    WAVEHDR& header = capture.waveHdr[index];
    header.lpData = reinterpret_cast<char*>(capture.waveBuf[index].data());
    header.dwBufferLength = kBlockBytes;
    header.dwBytesRecorded = 0;
    header.dwUser = 0;
    header.dwFlags = 0;
    header.dwLoops = 0;
    waveInPrepareHeader(capture.hWaveIn, &header, kHeaderSize);
}

} // namespace

void startCapture(WaveCapture& capture, HWND window, Block& previousBlock)
{
    if (capture.recording)
        return;

    WAVEFORMATEX format {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate * kBlockAlign;
    format.nBlockAlign = kBlockAlign;
    format.wBitsPerSample = kBitsPerSample;
    format.cbSize = 0;

    const MMRESULT opened = waveInOpen(&capture.hWaveIn, WAVE_MAPPER, &format,
        reinterpret_cast<std::uintptr_t>(window), 0, CALLBACK_WINDOW);
    if (opened != MMSYSERR_NOERROR) {
        char text[kErrorTextChars];
        waveInGetErrorTextA(opened, text, kErrorTextChars);
        Application->MessageBox(text, kOpenFailedCaption, MB_ICONWARNING);
        return;
    }

    // The first frame's older half is buffer 3 as it stands now (silence after the window's
    // creation, else the device's last writing into it before the previous Stop), taken before
    // the buffer goes to the device.
    previousBlock = capture.waveBuf[kWaveBuffers - 1];

    // A device that could not be set going is closed again after the box, so that no capture
    // stream stays open behind the user's back; the next Start opens it afresh.
    for (int i = 0; i < kWaveBuffers; ++i) {
        prepareHeader(capture, i);
        if (waveInAddBuffer(capture.hWaveIn, &capture.waveHdr[i], kHeaderSize)
            != MMSYSERR_NOERROR) {
            warn(kAddFailedText);
            waveInClose(capture.hWaveIn);
            return;
        }
    }
    capture.bufIndex = 0;
    if (waveInStart(capture.hWaveIn) != MMSYSERR_NOERROR) {
        warn(kStartFailedText);
        waveInClose(capture.hWaveIn);
        return;
    }
    capture.recording = 1;
}

// The device is never stopped or reset, so each queued buffer is reclaimed only once the device
// has filled it.
void stopCapture(WaveCapture& capture)
{
    if (!capture.recording)
        return;
    for (WAVEHDR& header : capture.waveHdr)
        reclaim(capture.hWaveIn, header);
    waveInClose(capture.hWaveIn);
    capture.recording = 0;
}

const Block* reclaimBlock(WaveCapture& capture)
{
    reclaim(capture.hWaveIn, capture.waveHdr[capture.bufIndex]);
    return capture.recording ? &capture.waveBuf[capture.bufIndex] : nullptr;
}

void requeueBlock(WaveCapture& capture)
{
    if (capture.recording) {
        prepareHeader(capture, capture.bufIndex);
        if (waveInAddBuffer(capture.hWaveIn, &capture.waveHdr[capture.bufIndex], kHeaderSize)
            != MMSYSERR_NOERROR) {
            stopCapture(capture);
            warn(kAddFailedText);
            return;
        }
    }
    capture.bufIndex = (capture.bufIndex + 1) % kWaveBuffers;
}
