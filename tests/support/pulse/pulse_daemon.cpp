// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/pulse/pulse_daemon.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The daemon needs well under a second to come up; the limit only keeps a broken one from
// hanging the test.
constexpr auto kStartLimit = 15s;
// This limit goes to the child's stop call when the daemon is taken down, so it is separate from
// the time allowed for coming up.
constexpr auto kStopLimit = 3s;
constexpr auto kPoll = 20ms;

// A missing or empty file gives an empty string, so log() can go into an error message even when
// the daemon wrote nothing.
std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// A constructor that throws never gets its destructor run, so the catch block does the same
// clean-up, in the same order, before passing the error on.
PulseDaemon::PulseDaemon(PulseDaemonOptions options)
{
    try {
        start(options);
        waitUntilAnswering();
    } catch (...) {
        stop();
        removeDirectory();
        throw;
    }
}

PulseDaemon::~PulseDaemon()
{
    stop();
    removeDirectory();
}

void PulseDaemon::start(const PulseDaemonOptions& options)
{
    // mkdtemp writes the final name over the X characters, so it needs a mutable string.
    // directory_ is set only after it succeeds, which leaves removeDirectory() nothing to delete
    // when it fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "pulse-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory for the audio server");
    directory_ = pattern;
    server_ = "unix:" + directory_ + "/native";

    // The socket module comes last: once the socket answers, the devices and defaults are set.
    std::ofstream script(directory_ + "/default.pa");
    // With a mono sink and no description the sink lines read "load-module module-null-sink
    // sink_name=nul channels=1 channel_map=mono rate=44100" and "set-default-sink nul". The
    // description lands between single quotes inside double quotes, which is why it may hold
    // neither.
    if (options.nullSink) {
        script << "load-module module-null-sink sink_name=nul";
        if (options.monoSink)
            script << " channels=1 channel_map=mono rate=44100";
        if (!options.sinkDescription.empty())
            script << " sink_properties=\"device.description='" << options.sinkDescription << "'\"";
        script << "\nset-default-sink nul\n";
    }
    if (options.sineSource) {
        script << "load-module module-sine-source source_name=sine frequency="
               << options.sineFrequency << "\nset-default-source sine\n";
    }
    script << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << directory_
           << "/native\n";
    // Closing flushes the script to disk; the daemon reads it as soon as it is spawned.
    script.close();
    // Without this a client that finds the daemon gone, as after kill(), could start a server of
    // its own.
    std::ofstream(directory_ + "/client.conf") << "autospawn = no\n";

    spawnDaemon();

    // This must come before waitUntilAnswering(): pactl() adds no entries itself and relies on the
    // ones set here to find the daemon.
    environment_.emplace(clientEnvironment());
}

void PulseDaemon::spawnDaemon()
{
    // A clean environment: the daemon finds no session bus, display or user configuration.
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment = {
        "HOME=" + directory_,
        "XDG_RUNTIME_DIR=" + directory_,
        "XDG_CONFIG_HOME=" + directory_,
        "PULSE_RUNTIME_PATH=" + directory_,
        "PULSE_STATE_PATH=" + directory_,
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
    };
    // -n skips the machine's default script, so -F supplies the whole set-up, and an idle time of
    // -1 keeps the daemon up while no client is connected. restart() comes through here too and
    // reuses the script already written.
    daemon_.emplace(
        std::vector<std::string> { "pulseaudio", "-n", "--daemonize=no", "--system=no",
            "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no", "--realtime=no",
            "--high-priority=no", "--log-target=stderr", "-F", directory_ + "/default.pa" },
        SpawnOptions(environment, directory_ + "/daemon.log"));
}

void PulseDaemon::waitUntilAnswering()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Checked before each pactl run, so a daemon that exits early is reported at once and not
        // after the whole limit. The reset makes running() false if this happens in a restart.
        if (!daemon_->running()) {
            daemon_.reset();
            throw std::runtime_error("the audio server ended at start:\n" + log());
        }
        if (pactl({ "info" }))
            return;
        std::this_thread::sleep_for(kPoll);
    }
    throw std::runtime_error("the audio server does not answer:\n" + log());
}

// Does nothing without a daemon. The directory, script and client variables stay, which is what
// lets restart() bring the server back at the same address. SIGKILL also ends a frozen daemon.
void PulseDaemon::kill()
{
    if (!daemon_)
        return;
    ::kill(daemon_->pid(), SIGKILL);
    daemon_.reset();
}

void PulseDaemon::restart()
{
    kill();
    spawnDaemon();
    waitUntilAnswering();
}

void PulseDaemon::freeze()
{
    if (daemon_)
        ::kill(daemon_->pid(), SIGSTOP);
}

void PulseDaemon::thaw()
{
    if (daemon_)
        ::kill(daemon_->pid(), SIGCONT);
}

void PulseDaemon::stop()
{
    if (daemon_) {
        thaw(); // a frozen daemon would act on the SIGTERM only once it runs again
        daemon_->stop(kStopLimit);
        daemon_.reset();
    }
    // The variables go back only after the daemon has ended. Resetting an empty optional is
    // harmless, so stop() also serves a constructor that failed halfway.
    environment_.reset();
}

void PulseDaemon::removeDirectory()
{
    if (directory_.empty())
        return;
    // The error_code overload reports failure without throwing, which matters in the destructor
    // and while the constructor is handling another exception.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::vector<std::string> PulseDaemon::clientEnvironment() const
{
    return {
        "PULSE_SERVER=" + server_,
        "PULSE_COOKIE=" + directory_ + "/cookie",
        "PULSE_CLIENTCONFIG=" + directory_ + "/client.conf",
    };
}

// A non-zero exit becomes nullopt, which waitUntilAnswering() takes as "not yet" and tries again.
std::optional<std::string> PulseDaemon::pactl(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = { "pactl" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    const CommandResult result = runCommand(command, environmentWith({}, {}), kStartLimit);
    if (result.exitCode != 0)
        return std::nullopt;
    return result.output;
}

std::string PulseDaemon::log() const { return readFile(directory_ + "/daemon.log"); }
