// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/pipewire_server.h"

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
using Clock = std::chrono::steady_clock;

// The stack needs about a second to come up; the limit only keeps a broken one from hanging
// the test.
constexpr auto kStartLimit = 20s;
constexpr auto kStopLimit = 3s;
constexpr auto kPoll = 20ms;

// The processes of the sound server, in the order they start; each has a log of the same name.
const char* const kServerPrograms[] = { "pipewire", "wireplumber", "pipewire-pulse" };
// For video only, the first of them.
constexpr std::size_t kVideoOnlyPrograms = 2;
// WirePlumber makes the session's metadata, where the defaults live, once it manages the graph.
constexpr const char* kSessionMetadataFound = "Found \"default\" metadata";

// The session manager must start no device monitor and no logind module. Each WirePlumber reads
// only the files of its own kind, so both kinds are written.
//
// WirePlumber 0.4 runs the Lua files of each configuration folder in the order of their names,
// the system's and ours together. The system's 50-*-config.lua switch the device monitors on and
// its 90-enable-all.lua starts what is on, so ours sit between the two. The Bluetooth monitor
// would also load the logind module, which ends WirePlumber on a machine without systemd.
constexpr const char* kNoDeviceMonitorsFile = "main.lua.d/60-no-devices.lua";
constexpr const char* kNoDeviceMonitors = "alsa_monitor.enabled = false\n"
                                          "v4l2_monitor.enabled = false\n"
                                          "libcamera_monitor.enabled = false\n";
constexpr const char* kNoBluetoothFile = "bluetooth.lua.d/60-no-bluetooth.lua";
constexpr const char* kNoBluetooth = "bluez_monitor.enabled = false\n"
                                     "bluez_monitor.properties[\"with-logind\"] = false\n";
// WirePlumber 0.5 reads no Lua configuration: its profile names the features it loads, and a
// SPA-JSON fragment merged into it switches off the hardware features (the ALSA, Bluetooth and
// camera monitors) and logind, with Bluetooth's seat monitoring that would want it.
constexpr const char* kNoDevicesFragmentFile = "wireplumber.conf.d/60-no-devices.conf";
constexpr const char* kNoDevicesFragment = "wireplumber.profiles = {\n"
                                           "  main = {\n"
                                           "    hardware.audio = disabled\n"
                                           "    hardware.bluetooth = disabled\n"
                                           "    hardware.video-capture = disabled\n"
                                           "    support.logind = disabled\n"
                                           "    monitor.bluez.seat-monitoring = disabled\n"
                                           "  }\n"
                                           "}\n";
// Information level: WirePlumber logs each configuration file it reads and each plugin it
// starts, which tells what it did with the files above.
constexpr const char* kSessionManagerLogLevel = "WIREPLUMBER_DEBUG=I";

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string makeDirectory(const std::string& path)
{
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

} // namespace

PipeWireServer::PipeWireServer(PipeWireUse use)
    : use_(use)
{
    try {
        makeDirectories();
        writeConfiguration();
        startBus();
        startServer();
    } catch (...) {
        stopAll();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        throw;
    }
}

PipeWireServer::~PipeWireServer()
{
    stopAll();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void PipeWireServer::makeDirectories()
{
    std::string pattern
        = (std::filesystem::temp_directory_path() / "pipewire-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory for the audio server");
    directory_ = pattern;
    runtime_ = makeDirectory(directory_ + "/runtime");
    for (const char* name : { "/home", "/config", "/state", "/data" })
        makeDirectory(directory_ + name);
}

void PipeWireServer::writeConfiguration() const
{
    const std::string wireplumber = directory_ + "/config/wireplumber";
    std::filesystem::create_directories(wireplumber + "/main.lua.d");
    std::filesystem::create_directories(wireplumber + "/bluetooth.lua.d");
    std::filesystem::create_directories(wireplumber + "/wireplumber.conf.d");
    std::ofstream(wireplumber + "/" + kNoDeviceMonitorsFile) << kNoDeviceMonitors;
    std::ofstream(wireplumber + "/" + kNoBluetoothFile) << kNoBluetooth;
    std::ofstream(wireplumber + "/" + kNoDevicesFragmentFile) << kNoDevicesFragment;
    std::ofstream(directory_ + "/client.conf") << "autospawn = no\n";
}

// A clean environment: the daemons find only the private bus and directories, no display, no
// system bus and no user configuration of the machine.
Environment PipeWireServer::daemonEnvironment() const
{
    const char* path = std::getenv("PATH");
    return {
        "HOME=" + directory_ + "/home",
        "XDG_RUNTIME_DIR=" + runtime_,
        "PIPEWIRE_RUNTIME_DIR=" + runtime_,
        "XDG_CONFIG_HOME=" + directory_ + "/config",
        "XDG_STATE_HOME=" + directory_ + "/state",
        "XDG_DATA_HOME=" + directory_ + "/data",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime_ + "/bus",
        "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + runtime_ + "/no-system-bus",
        kSessionManagerLogLevel,
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
    };
}

void PipeWireServer::startBus()
{
    bus_ = std::make_unique<ChildProcess>(
        std::vector<std::string> { "dbus-daemon", "--session", "--nofork", "--nopidfile",
            "--address=unix:path=" + runtime_ + "/bus" },
        SpawnOptions(daemonEnvironment(), directory_ + "/dbus-daemon.log"));
    waitForFile(runtime_ + "/bus", "the session bus");
}

void PipeWireServer::startServer()
{
    // Each needs the one before: WirePlumber and the PulseAudio service end at once when they
    // find no PipeWire socket. A killed server leaves its socket behind; it is waited for anew.
    std::error_code ignored;
    std::filesystem::remove(runtime_ + "/pipewire-0", ignored);
    const std::size_t programs
        = use_ == PipeWireUse::VideoOnly ? kVideoOnlyPrograms : std::size(kServerPrograms);
    for (std::size_t index = 0; index < programs; ++index) {
        const char* program = kServerPrograms[index];
        server_.push_back(std::make_unique<ChildProcess>(std::vector<std::string> { program },
            SpawnOptions(daemonEnvironment(), directory_ + "/" + program + ".log")));
        if (server_.size() == 1)
            waitForFile(runtime_ + "/pipewire-0", "the PipeWire socket");
    }
    if (use_ == PipeWireUse::VideoOnly) {
        waitUntilSessionManaged();
        return;
    }
    waitUntilAnswering();
    setUpNullSink();
}

void PipeWireServer::waitForFile(const std::string& path, const char* what)
{
    const auto deadline = Clock::now() + kStartLimit;
    while (!std::filesystem::exists(path)) {
        throwIfAnyEnded("at start");
        if (Clock::now() >= deadline)
            throw std::runtime_error(std::string(what) + " did not appear:\n" + log());
        std::this_thread::sleep_for(kPoll);
    }
}

void PipeWireServer::waitUntilAnswering()
{
    const auto deadline = Clock::now() + kStartLimit;
    while (!pactl({ "info" })) {
        throwIfAnyEnded("at start");
        if (Clock::now() >= deadline)
            throw std::runtime_error("the PulseAudio service does not answer:\n" + log());
        std::this_thread::sleep_for(kPoll);
    }
}

void PipeWireServer::waitUntilSessionManaged()
{
    const auto deadline = Clock::now() + kStartLimit;
    while (pipeWireTool({ "pw-metadata", "-n", "default", "0" })
               .value_or("")
               .find(kSessionMetadataFound)
        == std::string::npos) {
        throwIfAnyEnded("at start");
        if (Clock::now() >= deadline)
            throw std::runtime_error("WirePlumber does not manage the graph:\n" + log());
        std::this_thread::sleep_for(kPoll);
    }
}

// The null sink takes the graph's defaults, stereo at 48 kHz, as a desktop's sound card does.
// The defaults take effect once WirePlumber has made the session's metadata and follows it, so
// they are set until they hold: then streams are also linked.
void PipeWireServer::setUpNullSink()
{
    const std::string sink = kNullSinkName;
    const std::string monitor = sink + ".monitor";
    if (!pactl({ "load-module", "module-null-sink", "sink_name=" + sink }))
        throw std::runtime_error("cannot load the null sink:\n" + log());
    const auto deadline = Clock::now() + kStartLimit;
    while (true) {
        pactl({ "set-default-sink", sink });
        pactl({ "set-default-source", monitor });
        if (pactl({ "get-default-sink" }) == sink + "\n"
            && pactl({ "get-default-source" }) == monitor + "\n")
            return;
        throwIfAnyEnded("while setting up the null sink");
        if (Clock::now() >= deadline)
            throw std::runtime_error(
                "the null sink's monitor does not become the default source:\n" + log());
        std::this_thread::sleep_for(kPoll);
    }
}

void PipeWireServer::throwIfAnyEnded(const char* when)
{
    if (bus_ && !bus_->running())
        throw std::runtime_error(std::string("the session bus ended ") + when + ":\n" + log());
    for (std::size_t i = 0; i < server_.size(); ++i)
        if (!server_[i]->running())
            throw std::runtime_error(
                std::string(kServerPrograms[i]) + " ended " + when + ":\n" + log());
}

std::vector<std::string> PipeWireServer::clientEnvironment() const
{
    return {
        "PULSE_SERVER=unix:" + runtime_ + "/pulse/native",
        "PULSE_COOKIE=" + directory_ + "/cookie",
        "PULSE_CLIENTCONFIG=" + directory_ + "/client.conf",
    };
}

std::vector<std::string> PipeWireServer::desktopEnvironment() const
{
    return {
        "PIPEWIRE_RUNTIME_DIR=" + runtime_,
        "PULSE_RUNTIME_PATH=" + runtime_ + "/pulse",
        "PULSE_COOKIE=" + directory_ + "/cookie",
        "PULSE_CLIENTCONFIG=" + directory_ + "/client.conf",
    };
}

std::optional<std::string> PipeWireServer::pactl(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = { "pactl" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    const CommandResult result = runCommand(command, environmentWith(clientEnvironment(), {}));
    if (result.exitCode != 0)
        return std::nullopt;
    return result.output;
}

void PipeWireServer::kill()
{
    for (const auto& process : server_)
        ::kill(process->pid(), SIGKILL);
    server_.clear();
}

void PipeWireServer::freeze()
{
    for (const auto& process : server_)
        ::kill(process->pid(), SIGSTOP);
}

void PipeWireServer::thaw()
{
    for (const auto& process : server_)
        ::kill(process->pid(), SIGCONT);
}

// The null sink that the service made goes with it, as every object of a client does: it is made
// again natively, the same sink with the graph's defaults, and lingers without a client.
// WirePlumber remembers the sink and its monitor as the configured defaults and makes them the
// defaults again once the sink is back.
void PipeWireServer::stopPulseService()
{
    if (server_.size() != std::size(kServerPrograms))
        return;
    server_.back()->stop(kStopLimit);
    server_.pop_back();
    const std::string sink = kNullSinkName;
    const CommandResult made = runCommand(
        { "pw-cli", "create-node", "adapter",
            "{ factory.name=support.null-audio-sink node.name=" + sink + " media.class=Audio/Sink "
                + "object.linger=true audio.position=[ FL FR ] }" },
        daemonEnvironment());
    if (made.exitCode != 0)
        throw std::runtime_error("cannot make the null sink natively:\n" + made.errors + log());
    const std::string defaultNode = "{\"name\":\"" + sink + "\"}";
    const auto deadline = Clock::now() + kStartLimit;
    while (true) {
        const CommandResult defaults
            = runCommand({ "pw-metadata", "-n", "default", "0" }, daemonEnvironment());
        if (defaults.output.find("'default.audio.sink' value:'" + defaultNode) != std::string::npos
            && defaults.output.find("'default.audio.source' value:'" + defaultNode)
                != std::string::npos)
            return;
        throwIfAnyEnded("while making the null sink natively");
        if (Clock::now() >= deadline)
            throw std::runtime_error(
                "the native null sink does not become the default sink and source:\n"
                + defaults.output + log());
        std::this_thread::sleep_for(kPoll);
    }
}

std::unique_ptr<GraphProfile> PipeWireServer::profileGraph() const
{
    return std::make_unique<GraphProfile>(daemonEnvironment(), directory_ + "/graph-profile.txt");
}

std::optional<int> PipeWireServer::graphQuantum(std::chrono::milliseconds span) const
{
    const auto profile = profileGraph();
    std::this_thread::sleep_for(span);
    return profile->quantum();
}

void PipeWireServer::restart()
{
    kill();
    startServer();
}

void PipeWireServer::stopAll()
{
    thaw(); // a frozen process would act on the SIGTERM only once it runs again
    while (!server_.empty()) {
        server_.back()->stop(kStopLimit);
        server_.pop_back();
    }
    if (bus_)
        bus_->stop(kStopLimit);
    bus_.reset();
}

std::string PipeWireServer::sessionManagerLog() const
{
    return readFile(directory_ + "/wireplumber.log");
}

std::optional<std::string> PipeWireServer::pipeWireTool(
    const std::vector<std::string>& command) const
{
    const CommandResult result = runCommand(command, daemonEnvironment());
    if (result.exitCode != 0)
        return std::nullopt;
    return result.output;
}

std::string PipeWireServer::log() const
{
    std::string text;
    for (const char* name : { "dbus-daemon", "pipewire", "wireplumber", "pipewire-pulse" })
        text += std::string("--- ") + name + ":\n" + readFile(directory_ + "/" + name + ".log");
    return text;
}
