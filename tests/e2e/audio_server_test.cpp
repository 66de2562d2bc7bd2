// The private audio servers the end-to-end tests record from, of each kind: set up alike, and
// able to crash, hang and come back as a user's server does, for the tests of those faults.

#include "support/audio_server/audio_server.h"
#include "support/process/child_process.h"

#include <chrono>
#include <gtest/gtest.h>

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

} // namespace

TEST_P(AudioServerTest, RecordsFromTheMonitorOfAMonoNullSink)
{
    EXPECT_EQ(server_->kind(), GetParam());
    EXPECT_EQ(server_->pactl({ "get-default-sink" }), std::string(kNullSinkName) + "\n");
    EXPECT_EQ(server_->pactl({ "get-default-source" }), std::string(kNullSinkName) + ".monitor\n");
    const auto sinks = server_->pactl({ "list", "short", "sinks" });
    ASSERT_TRUE(sinks);
    EXPECT_NE(sinks->find(std::string(kNullSinkName) + "\t"), std::string::npos) << *sinks;
    EXPECT_NE(sinks->find("1ch 44100Hz"), std::string::npos) << *sinks;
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

TEST_P(AudioServerTest, RestartOfARunningServerStartsItAfresh)
{
    server_->restart();
    EXPECT_EQ(pactlExitCode({ "info" }), 0);
    EXPECT_EQ(server_->pactl({ "get-default-sink" }), std::string(kNullSinkName) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Server, AudioServerTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });
