// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program while the source it records changes under it, as it does when a person picks
// another input in the desktop's sound settings or unplugs the device: the recording goes on from
// the source the server gives it, and the plot keeps drawing what that source brings, with no
// box. Each runs on PulseAudio and on PipeWire (natively there).
//
// The other source is the monitor of a second null sink, with a tone of its own playing.

#include "e2e_fixture.h"
#include "test_signals.h"
#include "tone_check.h"

#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kOtherSinkName = "other";
constexpr int kToneAmplitude = 8192;
// Three tones far apart on the plot (columns 93, 186 and 279): the default sink's, the other
// sink's, and the other sink's next one.
constexpr int kDefaultSinkToneHz = 1000;
constexpr int kOtherSinkToneHz = 2000;
constexpr int kOtherSinkNextToneHz = 3000;
// The caption of the box the program shows for a device lost during capture.
constexpr const char* kErrorCaption = "Error";
// Longer than the driver's stall limit (five seconds without sound while buffers wait): a
// recording that had stopped would have given its box by then.
constexpr auto kPastTheStallLimit = 6s;

std::function<bool(const WindowPicture&)> toneOf(int hz)
{
    return
        [column = toneColumn(hz)](const WindowPicture& shot) { return toneShowsAt(shot, column); };
}

// The first column of each line of a `pactl list short` listing: the indexes of its objects.
std::vector<std::string> indexes(const std::string& listing)
{
    std::vector<std::string> found;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            found.push_back(line.substr(0, line.find('\t')));
    return found;
}

// The index of the module whose arguments are exactly these, in a `pactl list short modules`
// listing (index, name, arguments, each followed by a tab); empty when there is none.
std::string moduleWithArguments(const std::string& listing, const std::string& arguments)
{
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\t" + arguments + "\t") != std::string::npos
            || line.ends_with("\t" + arguments))
            return line.substr(0, line.find('\t'));
    return {};
}

class SourceChangeTest : public AudioEndToEndTest {
protected:
    // The program recording the default sink's tone, and the other sink playing its own.
    void recordWithAnotherSourceBeside()
    {
        startAudioServer();
        ASSERT_TRUE(audio_->pactl(
            { "load-module", "module-null-sink", std::string("sink_name=") + kOtherSinkName }))
            << "no second sink";
        play(sineSecond(kDefaultSinkToneHz, kToneAmplitude));
        play(sineSecond(kOtherSinkToneHz, kToneAmplitude), kOtherSinkName);
        startProgram();
        desktop_->keys({ "alt+s" });
        ASSERT_TRUE(toneOf(kDefaultSinkToneHz)(waitForPicture(toneOf(kDefaultSinkToneHz))))
            << "recording the default source";
    }

    // The other sink's tone shows, then the next one played there: blocks are still being drawn,
    // past the time a stalled recording would have ended with a box.
    void expectTheOtherSourceDrawnLive()
    {
        EXPECT_TRUE(toneOf(kOtherSinkToneHz)(waitForPicture(toneOf(kOtherSinkToneHz))))
            << "the other source's tone";
        std::this_thread::sleep_for(kPastTheStallLimit);
        play(sineSecond(kOtherSinkNextToneHz, kToneAmplitude), kOtherSinkName);
        EXPECT_TRUE(toneOf(kOtherSinkNextToneHz)(waitForPicture(toneOf(kOtherSinkNextToneHz))))
            << "the other source's next tone";
        EXPECT_TRUE(desktop_->windowsNamed(kErrorCaption).empty()) << "a box";
        EXPECT_TRUE(program_->running());
    }
};

TEST_P(SourceChangeTest, RecordingMovedToAnotherSourceDrawsThatSource)
{
    recordWithAnotherSourceBeside();
    const auto streams = indexes(pactl({ "list", "short", "source-outputs" }));
    ASSERT_EQ(streams.size(), 1u) << "the program's recording stream";

    ASSERT_TRUE(audio_->pactl(
        { "move-source-output", streams[0], std::string(kOtherSinkName) + ".monitor" }))
        << "the server does not move the recording";
    expectTheOtherSourceDrawnLive();
}

// The default sink goes away as an unplugged sound card does, taking its sound with it; the server
// moves the recording to the source that is left.
TEST_P(SourceChangeTest, UnpluggedSourceKeepsThePlotDrawing)
{
    recordWithAnotherSourceBeside();
    const std::string module = moduleWithArguments(
        pactl({ "list", "short", "modules" }), std::string("sink_name=") + kNullSinkName);
    ASSERT_FALSE(module.empty()) << "no module of the default sink";

    stopPlaying();
    ASSERT_TRUE(audio_->pactl({ "unload-module", module })) << "the default sink stays";
    expectTheOtherSourceDrawnLive();
}

INSTANTIATE_TEST_SUITE_P(Server, SourceChangeTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

} // namespace
