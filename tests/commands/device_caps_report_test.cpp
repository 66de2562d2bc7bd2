// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/device_caps_report.h"
#include "caps_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Exactly one of these two sentences stands in each report, at the end of the output device's
// part. The doubled backslash is an escape, so the report shows a single one.
const std::string kNoPositionClaim = " /!\\ Does NOT claim sample-accurate position information\n";
const std::string kPositionClaim = " Claims sample-accurate position information\n";
// Follows the colon of a rate line such as " 44.100kHz :". The leading blank separates it from the
// colon, and the line feed ends the rate line.
const std::string kAllFormatsOfARate = " 8bit mono 16bit mono 8bit stereo 16bit stereo\n";

// One report to build: the values put into the two capability records, and the whole text they
// must give.
struct ReportCase {
    const char* what;
    DWORD outFormats;
    DWORD outSupport;
    // The low 16 bits are the left or only channel, the high 16 bits the right: 0xffff8000 reads
    // L:0x8000 R:0xffff, or just 0x8000 without the L/R bit.
    DWORD volume;
    DWORD inFormats;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReportCase. Without it a failing case would be printed as the raw bytes of the struct rather
// than by its name.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.what; }

class DeviceCapsReport : public testing::TestWithParam<ReportCase> { };

// Compares the whole text, so a stray blank, a missing line feed or a line out of order fails as
// surely as a wrong value.
TEST_P(DeviceCapsReport, ListsWhatTheDevicesClaim)
{
    const ReportCase& c = GetParam();
    const std::string report = buildDeviceCapsReport(
        outCaps("Speakers", c.outFormats, c.outSupport), c.volume, inCaps("Mic", c.inFormats));
    EXPECT_EQ(report, c.expected);
}

// The volume line is ended even when it holds nothing, which is why reports without volume support
// have an empty line before the position sentence. A zero volume reads 0, not 0x0. The masks 0x00F
// and 0xF00 are the four formats of 11.025 and 44.100 kHz, and bits from 0x1000 upwards add no
// line.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceCapsReport,
    testing::Values(
        ReportCase { "nothing claimed", 0, 0, 0, 0,
            "WaveOut driver: Speakers\n\n" + kNoPositionClaim + "\nWaveIn driver: Mic\n" },
        ReportCase { "one format of one rate", WAVE_FORMAT_2S16, 0, 0, WAVE_FORMAT_2S16,
            "WaveOut driver: Speakers\n 22.050kHz : 16bit stereo\n\n" + kNoPositionClaim
                + "\nWaveIn driver: Mic\n 22.050kHz : 16bit stereo\n" },
        // Within a rate the order is mono 8, mono 16, stereo 8, stereo 16, not the bits' order.
        ReportCase { "all formats of one rate", 0x00F, 0, 0, 0xF00,
            "WaveOut driver: Speakers\n 11.025kHz :" + kAllFormatsOfARate + "\n" + kNoPositionClaim
                + "\nWaveIn driver: Mic\n 44.100kHz :" + kAllFormatsOfARate },
        ReportCase { "rates in rising order",
            WAVE_FORMAT_4S08 | WAVE_FORMAT_2M16 | WAVE_FORMAT_1S08, WAVECAPS_SAMPLEACCURATE, 0,
            WAVE_FORMAT_4M16 | WAVE_FORMAT_1M16,
            "WaveOut driver: Speakers\n 11.025kHz : 8bit stereo\n 22.050kHz : 16bit mono\n"
            " 44.100kHz : 8bit stereo\n\n"
                + kPositionClaim
                + "\nWaveIn driver: Mic\n 11.025kHz : 16bit mono\n 44.100kHz : 16bit mono\n" },
        ReportCase { "other rates' bits ignored", 0xFFFFF000u, 0, 0, 0xFFFFF000u,
            "WaveOut driver: Speakers\n\n" + kNoPositionClaim + "\nWaveIn driver: Mic\n" },
        ReportCase { "other support bits ignored", 0,
            ~(WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SAMPLEACCURATE), 0xFFFFFFFFu, 0,
            "WaveOut driver: Speakers\n\n" + kNoPositionClaim + "\nWaveIn driver: Mic\n" },
        ReportCase { "sample-accurate", 0, WAVECAPS_SAMPLEACCURATE, 0, 0,
            "WaveOut driver: Speakers\n\n" + kPositionClaim + "\nWaveIn driver: Mic\n" },
        // Without the volume bit the volume is neither queried nor shown.
        ReportCase { "L/R volume without volume control", 0, WAVECAPS_LRVOLUME, 0xffff8000u, 0,
            "WaveOut driver: Speakers\n (L/R independent)\n" + kNoPositionClaim
                + "\nWaveIn driver: Mic\n" },
        ReportCase { "L/R volume", 0, WAVECAPS_VOLUME | WAVECAPS_LRVOLUME, 0xffff8000u, 0,
            "WaveOut driver: Speakers\n Supports volume control (L/R independent)\n"
            " Present volume: L:0x8000 R:0xffff\n"
                + kNoPositionClaim + "\nWaveIn driver: Mic\n" },
        ReportCase { "one volume", 0, WAVECAPS_VOLUME, 0xffff8000u, 0,
            "WaveOut driver: Speakers\n Supports volume control\n Present volume: 0x8000\n"
                + kNoPositionClaim + "\nWaveIn driver: Mic\n" },
        ReportCase { "silent left channel", 0, WAVECAPS_VOLUME | WAVECAPS_LRVOLUME, 0x12340000u, 0,
            "WaveOut driver: Speakers\n Supports volume control (L/R independent)\n"
            " Present volume: L:0 R:0x1234\n"
                + kNoPositionClaim + "\nWaveIn driver: Mic\n" },
        ReportCase { "silent single volume", 0, WAVECAPS_VOLUME, 0xffff0000u, 0,
            "WaveOut driver: Speakers\n Supports volume control\n Present volume: 0\n"
                + kNoPositionClaim + "\nWaveIn driver: Mic\n" }));

struct FormatBitCase {
    DWORD bit;
    // Includes its leading blank and its line feed, so it can be placed in the expected text as it
    // is.
    const char* line; // the rate line that bit alone gives
};

class FormatBit : public testing::TestWithParam<FormatBitCase> { };

// Gives the bit first to the output device and then to the input device, with the other's formats
// zero, so a bit read from the wrong record shows up.
TEST_P(FormatBit, AloneGivesItsRateAndLabel)
{
    const FormatBitCase& c = GetParam();
    const std::string line = c.line;
    EXPECT_EQ(buildDeviceCapsReport(outCaps("O", c.bit, 0), 0, inCaps("I", 0)),
        "WaveOut driver: O\n" + line + "\n" + kNoPositionClaim + "\nWaveIn driver: I\n");
    // The input part has no volume or position lines, so the rate line is the last thing in the
    // report.
    EXPECT_EQ(buildDeviceCapsReport(outCaps("O", 0, 0), 0, inCaps("I", c.bit)),
        "WaveOut driver: O\n\n" + kNoPositionClaim + "\nWaveIn driver: I\n" + line);
}

// All twelve bits, four for each of three rates. A swapped pair of labels, which a case with all
// formats set cannot reveal, fails here.
INSTANTIATE_TEST_SUITE_P(EveryBit, FormatBit,
    testing::Values(FormatBitCase { WAVE_FORMAT_1M08, " 11.025kHz : 8bit mono\n" },
        FormatBitCase { WAVE_FORMAT_1S08, " 11.025kHz : 8bit stereo\n" },
        FormatBitCase { WAVE_FORMAT_1M16, " 11.025kHz : 16bit mono\n" },
        FormatBitCase { WAVE_FORMAT_1S16, " 11.025kHz : 16bit stereo\n" },
        FormatBitCase { WAVE_FORMAT_2M08, " 22.050kHz : 8bit mono\n" },
        FormatBitCase { WAVE_FORMAT_2S08, " 22.050kHz : 8bit stereo\n" },
        FormatBitCase { WAVE_FORMAT_2M16, " 22.050kHz : 16bit mono\n" },
        FormatBitCase { WAVE_FORMAT_2S16, " 22.050kHz : 16bit stereo\n" },
        FormatBitCase { WAVE_FORMAT_4M08, " 44.100kHz : 8bit mono\n" },
        FormatBitCase { WAVE_FORMAT_4S08, " 44.100kHz : 8bit stereo\n" },
        FormatBitCase { WAVE_FORMAT_4M16, " 44.100kHz : 16bit mono\n" },
        FormatBitCase { WAVE_FORMAT_4S16, " 44.100kHz : 16bit stereo\n" }));

// Takes the longest choice at every point: full names, all twelve formats, two four-digit volumes,
// and the sentence denying the position claim, which is 12 characters longer than the one making
// it.
TEST(DeviceCapsReportLimits, LongestReportFitsWhole)
{
    // A name field holds 32 characters including its terminator, so 31 is the longest name that
    // fits.
    const std::string outName(31, 'o');
    const std::string inName(31, 'i');
    const std::string allRates = " 11.025kHz :" + kAllFormatsOfARate
        + " 22.050kHz :" + kAllFormatsOfARate + " 44.100kHz :" + kAllFormatsOfARate;
    const std::string expected = "WaveOut driver: " + outName + "\n" + allRates
        + " Supports volume control (L/R independent)\n"
          " Present volume: L:0xffff R:0xffff\n"
        + kNoPositionClaim + "\nWaveIn driver: " + inName + "\n" + allRates;
    // The output part is 48 for the heading, 3 * 59 for the rates, 43 and 35 for the volume lines
    // and 57 for the position sentence. The input part is 48 with its empty line, and 177 for the
    // rates: 585 together. This checks the expected text itself before the report is compared with
    // it.
    ASSERT_EQ(expected.size(), 585u);

    const std::string report = buildDeviceCapsReport(
        outCaps(outName.c_str(), 0xFFFFFFFFu, WAVECAPS_VOLUME | WAVECAPS_LRVOLUME), 0xFFFFFFFFu,
        inCaps(inName.c_str(), 0xFFFFFFFFu));
    EXPECT_EQ(report, expected);
    // Ties the constant to the real maximum, without a terminator. A change to any label's length
    // has to be matched there and in the 585 above.
    EXPECT_EQ(report.size(), kLongestReportChars);
}

// A driver that fills all 32 characters of a name leaves no terminator; the name is cut at 31
// characters instead of running on into the format bits that follow it in the record.
TEST(DeviceCapsReportLimits, UnterminatedNamesAreCut)
{
    // Filled by hand because outCaps and inCaps copy at most 31 characters into a zeroed record
    // and so always leave a terminator.
    WAVEOUTCAPSA out {};
    std::memset(out.szPname, 'o', sizeof out.szPname);
    out.dwFormats = 0x7F7F0000u; // no rate bits, but bytes that would show if read as text
    WAVEINCAPSA in {};
    std::memset(in.szPname, 'i', sizeof in.szPname);
    in.dwFormats = 0x7F7F0000u;

    EXPECT_EQ(buildDeviceCapsReport(out, 0, in),
        "WaveOut driver: " + std::string(31, 'o') + "\n\n" + kNoPositionClaim
            + "\nWaveIn driver: " + std::string(31, 'i') + "\n");
}

// Names are data, not format strings: percent signs must come out unchanged, and so must bytes
// above 0x7F, which are not valid UTF-8 here.
TEST(DeviceCapsReportLimits, NamesPassThroughAsTheyAre)
{
    // A hex escape takes in every hex digit after it. These end properly only because g and s are
    // not hex digits; a name with a letter from a to f there would need its literal split.
    EXPECT_EQ(buildDeviceCapsReport(
                  outCaps("Haut-parleurs int\xE9gr\xE9s", 0, 0), 0, inCaps("Micro % %s %x", 0)),
        "WaveOut driver: Haut-parleurs int\xE9gr\xE9s\n\n" + kNoPositionClaim
            + "\nWaveIn driver: Micro % %s %x\n");
}

} // namespace
