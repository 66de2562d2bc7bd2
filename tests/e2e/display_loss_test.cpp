// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program when its X server goes away while it records white noise, whose trace changes
// across the whole plot on every block, so that pixels are on their way to the server when it
// dies: through a segment shared with it where it offers MIT-SHM, through the socket where not.
// The program ends as any program whose display is lost does, with Qt's one line and status 1:
// no crash, no hang, and in the sanitizer build no finding.

#include "e2e_fixture.h"
#include "test_signals.h"

#include <fstream>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int kNoiseAmplitude = 32767;
// Qt ends the program within a few milliseconds of the connection breaking; sanitizer builds
// take longer to exit.
constexpr auto kExitLimit = 20s;
// What Qt's X11 platform prints, and its status, when the connection to the X server breaks.
constexpr const char* kConnectionBroke = "X11 connection broke";
constexpr int kLostDisplayStatus = 1;
// Qt ends the program with exit() from inside its event loop, so the application object, and the
// font database that holds fontconfig's configuration, are never destroyed: the sanitizer build's
// leak checker would report fontconfig's allocations. Those are the libraries'; everything else
// is still checked.
constexpr const char* kLibraryLeaksAtExit = "leak:libfontconfig.so\n";

// A broadband trace crosses far more pixels than one per column.
bool broadbandTraceShows(const WindowPicture& shot)
{
    const QImage plot = shot.plot();
    return pixelsOf(plot, colours::kBlack) + pixelsOf(plot, colours::kRed) > 4 * plot.width();
}

class DisplayLossTest : public AudioEndToEndTest { };

TEST_P(DisplayLossTest, XServerGoneWhileRecordingEndsTheProgramWithTheLostDisplayLine)
{
    const std::string suppressions = (directory_->path() / "library-leaks.supp").string();
    std::ofstream(suppressions) << kLibraryLeaksAtExit;
    startAudioServer();
    play(whiteNoiseSecond(kNoiseAmplitude));
    startProgram({ "LSAN_OPTIONS=suppressions=" + suppressions });
    desktop_->keys({ "alt+s" });
    ASSERT_TRUE(broadbandTraceShows(waitForPicture(broadbandTraceShows)));

    x_.reset();
    const auto status = program_->waitForExit(kExitLimit);
    ASSERT_TRUE(status) << "still running without its display:\n" << program_->log();
    EXPECT_EQ(*status, kLostDisplayStatus) << program_->log();
    const std::string log = program_->log();
    EXPECT_NE(log.find(kConnectionBroke), std::string::npos) << log;
    for (const char* finding : { "Sanitizer", "runtime error" })
        EXPECT_EQ(log.find(finding), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Server, DisplayLossTest, ::testing::Values(AudioServerKind::PulseAudio),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

} // namespace
