// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/device_caps_report.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

// Names are printed with this precision, so that printf stops at the record's last character
// even when the driver left no terminator in it.
constexpr int kNamePrecision = static_cast<int>(kDeviceNameChars) - 1;

// Each rate group lists mono 8-bit, mono 16-bit, stereo 8-bit, stereo 16-bit, which is not the
// order of the bit values.
constexpr std::array<const char*, 4> kFormatLabels {
    " 8bit mono",
    " 16bit mono",
    " 8bit stereo",
    " 16bit stereo",
};

struct RateGroup {
    const char* heading;
    std::array<DWORD, kFormatLabels.size()> bits; // bits[i] is labelled kFormatLabels[i]

    DWORD anyBit() const { return bits[0] | bits[1] | bits[2] | bits[3]; }
};

// Other rates' bits (above WAVE_FORMAT_4S16) are never reported.
constexpr std::array<RateGroup, 3> kRateGroups { {
    { " 11.025kHz :", { WAVE_FORMAT_1M08, WAVE_FORMAT_1M16, WAVE_FORMAT_1S08, WAVE_FORMAT_1S16 } },
    { " 22.050kHz :", { WAVE_FORMAT_2M08, WAVE_FORMAT_2M16, WAVE_FORMAT_2S08, WAVE_FORMAT_2S16 } },
    { " 44.100kHz :", { WAVE_FORMAT_4M08, WAVE_FORMAT_4M16, WAVE_FORMAT_4S08, WAVE_FORMAT_4S16 } },
} };

// The volume word: left channel in the low half, right channel in the high half.
constexpr DWORD kChannelVolumeMask = 0xFFFF;
constexpr int kRightChannelShift = 16;

// A fixed character area that formatted pieces are appended to. A piece is given only the room
// that is left, so a piece that does not fit is cut instead of overflowing the area.
class ReportArea {
public:
    [[gnu::format(printf, 2, 3)]] void append(const char* format, ...)
    {
        const std::size_t room = text_.size() - length_;
        std::va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(text_.data() + length_, room, format, args);
        va_end(args);
        if (written > 0)
            length_ += std::min(static_cast<std::size_t>(written), room - 1);
    }

    std::string text() const { return std::string(text_.data(), length_); }

private:
    std::array<char, kReportChars> text_ {};
    std::size_t length_ = 0; // always below text_.size(): the terminator's place
};

void appendRateGroups(ReportArea& report, DWORD formats)
{
    for (const RateGroup& group : kRateGroups) {
        if ((formats & group.anyBit()) == 0)
            continue;
        report.append("%s", group.heading);
        for (std::size_t i = 0; i < kFormatLabels.size(); ++i) {
            if (formats & group.bits[i])
                report.append("%s", kFormatLabels[i]);
        }
        report.append("\n");
    }
}

void appendPresentVolume(ReportArea& report, DWORD volume, bool leftRightIndependent)
{
    const DWORD left = volume & kChannelVolumeMask;
    const DWORD right = (volume >> kRightChannelShift) & kChannelVolumeMask;
    std::array<char, kVolumeChars> volumeText {};
    if (leftRightIndependent)
        std::snprintf(volumeText.data(), volumeText.size(), "L:%#x R:%#x", left, right);
    else
        std::snprintf(volumeText.data(), volumeText.size(), "%#x", left);
    report.append(" Present volume: %s\n", volumeText.data());
}

} // namespace

std::string buildDeviceCapsReport(const WAVEOUTCAPSA& out, DWORD volume, const WAVEINCAPSA& in)
{
    ReportArea report;
    const bool hasVolume = (out.dwSupport & WAVECAPS_VOLUME) != 0;
    const bool leftRightIndependent = (out.dwSupport & WAVECAPS_LRVOLUME) != 0;

    report.append("WaveOut driver: %.*s\n", kNamePrecision, out.szPname);
    appendRateGroups(report, out.dwFormats);
    if (hasVolume)
        report.append(" Supports volume control");
    if (leftRightIndependent)
        report.append(" (L/R independent)");
    report.append("\n");
    if (hasVolume)
        appendPresentVolume(report, volume, leftRightIndependent);
    if (out.dwSupport & WAVECAPS_SAMPLEACCURATE)
        report.append(" Claims sample-accurate position information\n");
    else
        report.append(" /!\\ Does NOT claim sample-accurate position information\n");

    report.append("\nWaveIn driver: %.*s\n", kNamePrecision, in.szPname);
    appendRateGroups(report, in.dwFormats);
    return report.text();
}
