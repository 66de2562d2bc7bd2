// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The private audio servers the end-to-end tests record from, of each kind: set up as a desktop
// has them, reached as a desktop session reaches them, and able to crash, hang and come back as a
// user's server does, for the tests of those faults. PipeWire also runs without its PulseAudio
// service, and tells the quantum its graph runs at.

#include "support/audio_server/audio_server.h"
#include "support/audio_server/music_player.h"
#include "support/audio_server/pipewire_server.h"
#include "support/process/child_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A server that answers does so within a fraction of a second.
constexpr auto kAnswerLimit = 2s;

class AudioServerTest : public ::testing::TestWithParam<AudioServerKind> {
protected:
    // pactl against the server with a short limit: -1 when it got no answer in time.
    int pactlExitCode(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> command = { "pactl" };
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runCommand(command, environmentWith(server_->clientEnvironment(), {}), kAnswerLimit)
            .exitCode;
    }

    std::unique_ptr<AudioServer> server_ = startAudioServer(GetParam());
};

// The sink's sample format, channels and rate as `pactl list short sinks` shows them.
std::string defaultSinkFormat(AudioServerKind kind)
{
    return kind == AudioServerKind::PipeWire ? "2ch 48000Hz" : "2ch 44100Hz";
}

} // namespace

TEST_P(AudioServerTest, RecordsFromTheMonitorOfAStereoNullSinkAtTheServersDefaultRate)
{
    EXPECT_EQ(server_->kind(), GetParam());
    EXPECT_EQ(server_->pactl({ "get-default-sink" }), std::string(kNullSinkName) + "\n");
    EXPECT_EQ(server_->pactl({ "get-default-source" }), std::string(kNullSinkName) + ".monitor\n");
    const auto sinks = server_->pactl({ "list", "short", "sinks" });
    ASSERT_TRUE(sinks);
    EXPECT_NE(sinks->find(std::string(kNullSinkName) + "\t"), std::string::npos) << *sinks;
    EXPECT_NE(sinks->find(defaultSinkFormat(GetParam())), std::string::npos) << *sinks;
}

TEST_P(AudioServerTest, KilledServerRefusesClientsUntilRestarted)
{
    server_->kill();
    EXPECT_FALSE(server_->running());
    EXPECT_NE(pactlExitCode({ "info" }), 0);

    server_->restart();
    EXPECT_TRUE(server_->running());
    EXPECT_EQ(pactlExitCode({ "info" }), 0);
    EXPECT_EQ(server_->pactl({ "get-default-source" }), std::string(kNullSinkName) + ".monitor\n");
}

TEST_P(AudioServerTest, FrozenServerAnswersNothingUntilThawed)
{
    server_->freeze();
    EXPECT_TRUE(server_->running());
    EXPECT_EQ(pactlExitCode({ "info" }), -1) << "no answer in time";
    server_->thaw();
    EXPECT_EQ(pactlExitCode({ "info" }), 0);
}

// A program given the desktop's entries finds the server without PULSE_SERVER on PipeWire, and its
// PulseAudio service answers there for the capabilities report.
TEST_P(AudioServerTest, DesktopEnvironmentReachesTheServer)
{
    const Environment desktop = server_->desktopEnvironment();
    const bool namesPulseServer = std::any_of(desktop.begin(), desktop.end(),
        [](const std::string& entry) { return entry.starts_with("PULSE_SERVER="); });
    EXPECT_FALSE(namesPulseServer) << "a desktop session names no PulseAudio server";

    const CommandResult defaultSource = runCommand({ "pactl", "get-default-source" },
        environmentWith(desktop, { "PULSE_SERVER" }), kAnswerLimit);
    EXPECT_EQ(defaultSource.exitCode, 0) << defaultSource.errors;
    EXPECT_EQ(defaultSource.output, std::string(kNullSinkName) + ".monitor\n");
}

TEST_P(AudioServerTest, RestartOfARunningServerStartsItAfresh)
{
    server_->restart();
    EXPECT_EQ(pactlExitCode({ "info" }), 0);
    EXPECT_EQ(server_->pactl({ "get-default-sink" }), std::string(kNullSinkName) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Server, AudioServerTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

namespace {

// WirePlumber's log lines for a configuration file read (a Lua file in 0.4, a SPA-JSON fragment
// in 0.5) and a plugin started (both).
constexpr const char* kReadsLuaFile = "loading config file: ";
constexpr const char* kReadsFragment = "opening fragment file: ";
constexpr const char* kStartsPlugin = "enabling plugin '";
// Where the machine's own WirePlumber configuration lives; the server's is elsewhere.
const char* const kSystemFolders[] = { "/usr/share/wireplumber/", "/etc/wireplumber/" };

// A configuration file WirePlumber read, in the order it read them.
struct FileRead {
    std::string folder; // "main.lua.d"
    std::string name; // "50-alsa-config.lua"
    bool system;
};

// The files read as the log line `reads` announces them.
std::vector<FileRead> configurationFilesRead(const std::string& log, const std::string& reads)
{
    std::vector<FileRead> files;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(reads);
        if (at == std::string::npos)
            continue;
        const std::filesystem::path path = line.substr(at + reads.size());
        const bool system = std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
            [&](const char* folder) { return path.string().starts_with(folder); });
        files.push_back({ path.parent_path().filename(), path.filename(), system });
    }
    return files;
}

bool startsPlugin(const std::string& log, const std::string& plugin)
{
    return log.find(kStartsPlugin + plugin + "'") != std::string::npos;
}

// A session manager only PipeWire has; run on that kind alone, named as its other tests are.
class SessionManagerTest : public ::testing::TestWithParam<AudioServerKind> { };

} // namespace

// The private WirePlumber must never open the machine's sound cards, cameras or Bluetooth
// devices, nor load the logind module, without which it also runs where systemd does not.
// WirePlumber 0.4 (Debian 12) is configured in Lua, 0.5 (Debian 13) in SPA-JSON fragments: the log
// tells which one ran, and each is checked for reading the server's own settings.
TEST_P(SessionManagerTest, WirePlumberStartsNoDeviceMonitorAndNoLogind)
{
    const PipeWireServer server;
    const std::string log = server.sessionManagerLog();

    if (log.find(kReadsLuaFile) != std::string::npos) {
        // In the folders that start the monitors, the server's own settings come after the
        // system's (50-*-config.lua) and before the file that starts what is on
        // (90-enable-all.lua).
        const auto files = configurationFilesRead(log, kReadsLuaFile);
        for (const char* folder : { "main.lua.d", "bluetooth.lua.d" }) {
            SCOPED_TRACE(folder);
            int ours = 0;
            bool systemSettingsDone = false;
            bool enabled = false;
            for (const FileRead& file : files) {
                if (file.folder != folder)
                    continue;
                if (!file.system) {
                    ++ours;
                    EXPECT_TRUE(systemSettingsDone && !enabled) << file.name << " read out of turn";
                } else if (file.name.starts_with("50-")) {
                    systemSettingsDone = true;
                    EXPECT_EQ(ours, 0) << file.name << " read after ours";
                } else if (file.name == "90-enable-all.lua") {
                    enabled = true;
                }
            }
            EXPECT_GT(ours, 0) << log;
            EXPECT_TRUE(enabled) << log;
        }
        EXPECT_TRUE(startsPlugin(log, "script:policy-node.lua")) << log;
    } else {
        // The server's own fragment is merged into the profile; the policy still links streams.
        const auto files = configurationFilesRead(log, kReadsFragment);
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const FileRead& file) {
            return !file.system && file.folder == "wireplumber.conf.d";
        })) << log;
        EXPECT_TRUE(startsPlugin(log, "script:linking/link-target.lua")) << log;
    }
    // What was started: no monitor and no logind.
    EXPECT_EQ(log.find(std::string(kStartsPlugin) + "script:monitors/"), std::string::npos) << log;
    EXPECT_FALSE(startsPlugin(log, "logind")) << log;
}

INSTANTIATE_TEST_SUITE_P(Server, SessionManagerTest, ::testing::Values(AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

namespace {

// What only PipeWire has: a native protocol beside the PulseAudio service, and a graph that runs
// at a quantum. Named as its other tests are.
class PipeWireServerTest : public ::testing::TestWithParam<AudioServerKind> {
protected:
    // A native client's answer: pw-cli's listing of the graph's nodes, or nothing.
    std::optional<std::string> nativeNodes() const
    {
        const CommandResult result = runCommand({ "pw-cli", "list-objects", "Node" },
            environmentWith(server_.desktopEnvironment(), {}), kAnswerLimit);
        if (result.exitCode != 0)
            return std::nullopt;
        return result.output;
    }

    PipeWireServer server_;
};

// The quantum the graph runs at with a music player alone, PipeWire's default, and while a
// recorder asks for fragments of 6 ms (256 frames at 44.1 kHz), which lowers it to 256.
constexpr int kDefaultQuantum = 1024;
constexpr int kQuantumOfSmallFragments = 256;
constexpr auto kProfileSpan = 1s;
// The recorder's stream is in the graph well within this.
constexpr auto kRecorderSettles = 1s;

} // namespace

TEST_P(PipeWireServerTest, StoppedPulseServiceLeavesTheNullSinkToNativeClients)
{
    server_.stopPulseService();
    EXPECT_FALSE(server_.pactl({ "info" }));
    EXPECT_TRUE(server_.running());
    const auto nodes = nativeNodes();
    ASSERT_TRUE(nodes) << "the daemon does not answer natively";
    EXPECT_NE(nodes->find(std::string("node.name = \"") + kNullSinkName + "\""), std::string::npos)
        << *nodes;

    server_.restart();
    EXPECT_EQ(server_.pactl({ "get-default-source" }), std::string(kNullSinkName) + ".monitor\n");
}

// The reading is checked against a known cause: the quantum a player and a recorder ask for.
TEST_P(PipeWireServerTest, GraphQuantumReadsWhatTheStreamsAskFor)
{
    const MusicPlayer player(server_);
    EXPECT_EQ(server_.graphQuantum(kProfileSpan), kDefaultQuantum);

    ChildProcess recorder({ "parec", "--raw", "--latency-msec=6" },
        SpawnOptions(environmentWith(server_.clientEnvironment(), {}), {}));
    std::this_thread::sleep_for(kRecorderSettles);
    EXPECT_EQ(server_.graphQuantum(kProfileSpan), kQuantumOfSmallFragments);
}

INSTANTIATE_TEST_SUITE_P(Server, PipeWireServerTest, ::testing::Values(AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });
