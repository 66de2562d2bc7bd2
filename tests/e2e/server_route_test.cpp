// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which way the real program reaches the sound. On PipeWire: natively on a desktop session, and
// through its PulseAudio service when only PULSE_SERVER leads to it, as in a sandbox that lets
// through PulseAudio's socket alone. Either way it records the tone. The recording stream tells
// the two apart: the PulseAudio service marks its clients' streams with client.api. On a desktop
// that keeps PulseAudio for sound beside a PipeWire for video only: through PulseAudio, with no
// box and within a second of Start. And a sink's monitor named in PULSE_SOURCE, on every route.

#include "e2e_fixture.h"
#include "test_signals.h"
#include "tone_check.h"

#include "support/audio_server/pulse_beside_video_pipewire.h"

#include <chrono>
#include <iostream>
#include <ostream>

namespace {

using namespace std::chrono_literals;

constexpr int kToneHz = 1000;
constexpr int kToneAmplitude = 8192;
constexpr const char* kPulseServiceMark = "client.api = \"pipewire-pulse\"";
// The longest a Start may hold the window while the program finds where the sound is.
constexpr auto kStartLimit = 1s;
// A second sink, beside the default one, whose monitor the program is told to record.
constexpr const char* kOtherSinkName = "other";

bool toneShows(const WindowPicture& shot) { return toneShowsAt(shot, toneColumn(kToneHz)); }

// The blocks of a `pactl list source-outputs` listing, one per recording stream.
std::vector<std::string> recordingStreams(const std::string& listing)
{
    constexpr const char* kStreamHeading = "Source Output #";
    std::vector<std::string> streams;
    for (auto at = listing.find(kStreamHeading); at != std::string::npos;) {
        const auto next = listing.find(kStreamHeading, at + 1);
        streams.push_back(listing.substr(at, next - at));
        at = next;
    }
    return streams;
}

struct Route {
    const char* name;
    AudioRoute route;
    bool throughPulseService;
};

const Route kRoutes[] = {
    { "Desktop", AudioRoute::Desktop, false },
    { "PulseSocketOnly", AudioRoute::PulseSocketOnly, true },
};

// Names the route in a failing test's report.
void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

class PipeWireRouteTest : public EndToEndTest, public ::testing::WithParamInterface<Route> { };

class VideoOnlyPipeWireTest : public EndToEndTest { };

// A server, and the route by which the program reaches it.
struct ServerRoute {
    const char* name;
    AudioServerKind kind;
    AudioRoute route;
};

const ServerRoute kMonitorRoutes[] = {
    { "PulseAudio", AudioServerKind::PulseAudio, AudioRoute::Desktop },
    { "PipeWireNative", AudioServerKind::PipeWire, AudioRoute::Desktop },
    { "PipeWirePulseService", AudioServerKind::PipeWire, AudioRoute::PulseSocketOnly },
};

void PrintTo(const ServerRoute& route, std::ostream* out) { *out << route.name; }

class MonitorSourceTest : public EndToEndTest,
                          public ::testing::WithParamInterface<ServerRoute> { };

} // namespace

TEST_P(PipeWireRouteTest, RecordsTheToneByTheRouteItIsGiven)
{
    startAudioServer(AudioServerKind::PipeWire);
    play(sineSecond(kToneHz, kToneAmplitude));
    startProgram({}, GetParam().route);
    desktop_->keys({ "alt+s" });
    EXPECT_TRUE(toneShows(waitForPicture(toneShows))) << "recording the tone";

    const std::string listing = pactl({ "list", "source-outputs" });
    const auto streams = recordingStreams(listing);
    ASSERT_EQ(streams.size(), 1u) << listing;
    EXPECT_EQ(
        streams[0].find(kPulseServiceMark) != std::string::npos, GetParam().throughPulseService)
        << streams[0];
}

INSTANTIATE_TEST_SUITE_P(PipeWire, PipeWireRouteTest, ::testing::ValuesIn(kRoutes),
    [](const ::testing::TestParamInfo<Route>& run) { return std::string(run.param.name); });

TEST_F(VideoOnlyPipeWireTest, RecordsThroughPulseAudioWithoutABoxWithinASecond)
{
    startAudioServer(AudioServerKind::PulseAudioBesideVideoPipeWire);
    play(sineSecond(kToneHz, kToneAmplitude));
    startProgram();
    // Start holds the window until the device is open: the About box comes up after it.
    std::vector<std::string> keys = { "alt+s" };
    const auto about = helpMenuItem("a");
    keys.insert(keys.end(), about.begin(), about.end());
    const auto [took, box] = timeUntilBox(keys, kAboutCaption, Clocked::FromFirstKey);
    ASSERT_TRUE(box) << "the window did not come back after Start";
    std::cout << "[ PulseAudio beside PipeWire for video ] Start, then the About box: "
              << took.count() << " ms\n";
    EXPECT_LT(took, kStartLimit + e2e_limits::kTypingAndBox);
    dismiss(kAboutCaption, *box);

    EXPECT_TRUE(toneShows(waitForPicture(toneShows))) << "recording the tone";
    EXPECT_TRUE(desktop_->windowsNamed(kOpenFailedCaption).empty());
    EXPECT_EQ(recordingStreams(pactl({ "list", "source-outputs" })).size(), 1u)
        << "not recording through PulseAudio";
    const auto& video
        = dynamic_cast<const PulseAudioBesideVideoPipeWire&>(*audio_).videoPipeWire();
    const auto nodes = video.pipeWireTool({ "pw-cli", "ls", "Node" });
    ASSERT_TRUE(nodes);
    EXPECT_EQ(nodes->find("Stream/Input/Audio"), std::string::npos)
        << "a recording stream left in PipeWire:\n"
        << *nodes;
}

TEST_P(MonitorSourceTest, RecordsTheMonitorOfTheSinkNamedInPulseSource)
{
    startAudioServer(GetParam().kind);
    ASSERT_TRUE(audio_->pactl(
        { "load-module", "module-null-sink", std::string("sink_name=") + kOtherSinkName }));
    // The tone plays into the other sink alone; the default source stays silent.
    play(sineSecond(kToneHz, kToneAmplitude), kOtherSinkName);
    startProgram({ std::string("PULSE_SOURCE=") + kOtherSinkName + ".monitor" }, GetParam().route);
    desktop_->keys({ "alt+s" });
    EXPECT_TRUE(toneShows(waitForPicture(toneShows))) << "recording the other sink's monitor";
}

INSTANTIATE_TEST_SUITE_P(Server, MonitorSourceTest, ::testing::ValuesIn(kMonitorRoutes),
    [](const ::testing::TestParamInfo<ServerRoute>& run) { return std::string(run.param.name); });
