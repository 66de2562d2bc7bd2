#include "app/form1.h"
#include "audio/device_caps_report.h"

// Help > Device capabilities: what the default output and input devices claim, in one box.
// Capture is neither read nor touched, so the box may be opened while recording; the box's own
// loop goes on handling blocks.
void TForm1::Devicecapabilities1Click(TObject* /*Sender*/)
{
    // A failed query leaves its record as it was: zero, so the report still reads sensibly.
    WAVEOUTCAPSA outCaps {};
    WAVEINCAPSA inCaps {};
    DWORD volume = 0;

    waveOutGetDevCapsA(WAVE_MAPPER, &outCaps, sizeof outCaps);
    if (outCaps.dwSupport & WAVECAPS_VOLUME)
        waveOutGetVolume(WAVE_MAPPER, &volume);
    waveInGetDevCapsA(WAVE_MAPPER, &inCaps, sizeof inCaps);

    const std::string report = buildDeviceCapsReport(outCaps, volume, inCaps);
    Application->MessageBox(report.c_str(), "Soundcard Device Capabilities", MB_OK);
}
