// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which way the real program reaches PipeWire: natively on a desktop session, and through its
// PulseAudio service when only PULSE_SERVER leads to it, as in a sandbox that lets through
// PulseAudio's socket alone. Either way it records the tone. The recording stream tells the two
// apart: the PulseAudio service marks its clients' streams with client.api.

#include "e2e_fixture.h"
#include "test_signals.h"
#include "tone_check.h"

#include <ostream>

namespace {

constexpr int kToneHz = 1000;
constexpr int kToneAmplitude = 8192;
constexpr const char* kPulseServiceMark = "client.api = \"pipewire-pulse\"";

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
