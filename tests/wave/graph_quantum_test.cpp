// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Recording leaves the desktop's audio graph at the quantum it ran at. PipeWire's graph is shared
// by every program on the desktop, and runs at the smallest quantum any stream asks for: a
// recorder that asked for short fragments would make the sound card, the music player and every
// other client run more cycles. With a music player streaming as players do (100 ms of latency),
// the quantum is read, a driver records for a while, and the quantum is read again while it
// records. The same table runs the native PipeWire driver and the PulseAudio driver through
// PipeWire's PulseAudio service.

#include "buffer_circulation.h"
#include "capture_buffers.h"

#include "platform/wave/pipewire/pipewire_driver.h"
#include "platform/wave/pulse/pulse_driver.h"
#include "support/audio_server/music_player.h"
#include "support/audio_server/pipewire_server.h"
#include "support/process/scoped_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// Long enough to see some fifty cycles of the graph at its default quantum.
constexpr auto kProfileSpan = 1s;
// A recording stream has settled into the graph well within this.
constexpr auto kRecordingSettles = 1s;
// Blocks of 2048 samples come 21.5 times a second; half of those over the settling time and the
// profile show that the driver was recording throughout.
constexpr std::size_t kFewestBlocks = 20;

const WaveClient kClient { "Graph quantum test", {}, {} };

// A driver and the entries by which it finds the server from this process.
struct DriverRoute {
    const char* name;
    Environment (*environment)(const PipeWireServer& server);
    std::shared_ptr<WaveDriver> (*make)();
};

const DriverRoute kRoutes[] = {
    { "PipeWireNative", [](const PipeWireServer& server) { return server.desktopEnvironment(); },
        []() -> std::shared_ptr<WaveDriver> {
            return std::make_shared<PipeWireWaveDriver>(kClient);
        } },
    { "PulseAudioService", [](const PipeWireServer& server) { return server.clientEnvironment(); },
        []() -> std::shared_ptr<WaveDriver> {
            return std::make_shared<PulseWaveDriver>(kClient);
        } },
};

// Names the route in a failing test's report.
void PrintTo(const DriverRoute& route, std::ostream* out) { *out << route.name; }

class GraphQuantumTest : public ::testing::TestWithParam<DriverRoute> {
protected:
    PipeWireServer server_;
    const MusicPlayer player_ { server_ };
    // Declared before the driver: the device reports into the recorder, fills the circulation's
    // buffers and finds the server by the entries until the driver is gone.
    BufferRecorder recorder_;
    std::unique_ptr<BufferCirculation> circulation_;
    std::unique_ptr<ScopedEnvironment> route_;
    std::shared_ptr<WaveDriver> driver_;
    HWAVEIN handle_ = nullptr;
};

} // namespace

TEST_P(GraphQuantumTest, RecordingLeavesTheGraphAtItsQuantum)
{
    const auto before = server_.graphQuantum(kProfileSpan);
    ASSERT_TRUE(before) << "the graph ran no cycle with the player";

    route_ = std::make_unique<ScopedEnvironment>(GetParam().environment(server_));
    driver_ = GetParam().make();
    ASSERT_EQ(driver_->open(&handle_, kCaptureFormat, recorder_.notifier()), MMSYSERR_NOERROR);
    circulation_ = std::make_unique<BufferCirculation>(*driver_, handle_, recorder_);
    ASSERT_NO_FATAL_FAILURE(circulation_->queueAll());
    ASSERT_EQ(driver_->start(handle_), MMSYSERR_NOERROR);
    ASSERT_NO_FATAL_FAILURE(circulation_->keepRecording(kRecordingSettles));

    const auto profile = server_.profileGraph();
    ASSERT_NO_FATAL_FAILURE(circulation_->keepRecording(kProfileSpan));
    const auto during = profile->quantum();
    EXPECT_GE(circulation_->handled(), kFewestBlocks) << "the driver was not recording";
    EXPECT_EQ(driver_->close(handle_), MMSYSERR_NOERROR);

    std::cout << "[ graph quantum ] with the player alone " << before.value_or(0)
              << " frames, while recording " << during.value_or(0) << " frames\n";
    EXPECT_EQ(during, before) << "the graph's quantum changed while recording";
}

INSTANTIATE_TEST_SUITE_P(Driver, GraphQuantumTest, ::testing::ValuesIn(kRoutes),
    [](const ::testing::TestParamInfo<DriverRoute>& run) { return std::string(run.param.name); });
