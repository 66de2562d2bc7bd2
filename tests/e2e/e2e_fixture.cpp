// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "e2e_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Blocks come about every 46 ms, so two screenshots this far apart span about two of them.
constexpr auto kScreenshotInterval = 100ms;

std::string artifactDirectory()
{
    const char* configured = std::getenv("E2E_ARTIFACT_DIR");
    return configured ? configured : std::filesystem::temp_directory_path().string();
}

// The test's full name as a file name: parameterised names ("Server/Suite.Name/PipeWire") hold
// slashes.
std::string currentTestName()
{
    // The info is null outside a running test, so this may be called only from a test body,
    // SetUp() or TearDown().
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A slash left in would make the name a path into subfolders that keepArtifact() does not
    // create.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

} // namespace

std::vector<std::string> helpMenuItem(const std::string& mnemonic)
{
    std::vector<std::string> keys = kOpenHelpMenu;
    keys.push_back(mnemonic);
    return keys;
}

void EndToEndTest::SetUp()
{
    // Each step needs the one before: the X session gets the directory's path, the desktop the
    // session's display entry.
    directory_ = std::make_unique<TempDirectory>("spectrum-e2e-");
    x_ = std::make_unique<XSession>(directory_->path().string());
    desktop_ = std::make_unique<Desktop>(environmentWith({ x_->displayEntry() }, {}));
}

void EndToEndTest::TearDown()
{
    // The evidence is gathered before the resets below, while the program and its display still
    // exist.
    if (HasFailure() && program_) {
        if (window_ != 0) {
            // An exception leaving this block would skip the program's log and the ordered
            // shutdown.
            try {
                const QImage shot = picture().shot();
                std::cerr << "main window " << shot.width() << " x " << shot.height() << "\n";
                keepArtifact(shot, currentTestName() + "-failed.png");
            } catch (const std::exception& error) {
                std::cerr << "no screenshot of the failure: " << error.what() << "\n";
            }
        }
        std::cerr << "program output:\n" << program_->log() << "\n";
    }
    if (HasFailure() && audio_)
        std::cerr << nameOf(audio_->kind()) << " output:\n" << audio_->log() << "\n";
    program_.reset();
    playbacks_.clear();
    audio_.reset();
    desktop_.reset();
    x_.reset();
    directory_.reset();
}

// The leading :: picks the free function; unqualified, the name would find this member.
void EndToEndTest::startAudioServer(AudioServerKind kind) { audio_ = ::startAudioServer(kind); }

void EndToEndTest::play(const Samples& samples, const std::string& sink, PlayerClient client)
{
    ASSERT_TRUE(audio_) << "start the audio server first";
    // Assigning to the map entry alone would not do, as the new player is constructed before the
    // old one is destroyed.
    stopPlaying(sink); // one signal per sink at a time, and the next one's file is the same
    // A native PipeWire client needs the desktop's entries; pacat gets by with PULSE_SERVER.
    const AudioRoute route
        = client == PlayerClient::PipeWire ? AudioRoute::Desktop : AudioRoute::PulseSocketOnly;
    playbacks_[sink] = std::make_unique<LoopedPlayback>(samples, sink,
        environmentWith(audioClientEnvironment(route), {}), directory_->path().string(), client);
}

// Erasing destroys the LoopedPlayback, which stops its processes; a sink that plays nothing is
// left as it is.
void EndToEndTest::stopPlaying(const std::string& sink) { playbacks_.erase(sink); }

Environment EndToEndTest::audioClientEnvironment(AudioRoute route) const
{
    if (audio_)
        return route == AudioRoute::Desktop ? audio_->desktopEnvironment()
                                            : audio_->clientEnvironment();
    // Without a server both routes give the same entries. Turning autospawn off keeps the client
    // library from starting a server of its own.
    const std::string config = directory_->file("no-server-client.conf");
    std::ofstream(config) << "autospawn = no\n";
    return { "PULSE_SERVER=unix:" + directory_->file("no-server/native"),
        "PULSE_CLIENTCONFIG=" + config };
}

std::string EndToEndTest::pactl(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = { "pactl" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, environmentWith(audioClientEnvironment(), {})).output;
}

void EndToEndTest::startProgram(const Environment& additions, AudioRoute route)
{
    Environment display = { x_->displayEntry(), "QT_QPA_PLATFORM=xcb" };
    display.insert(display.end(), additions.begin(), additions.end());
    program_ = std::make_unique<ProgramUnderTest>(
        display, audioClientEnvironment(route), directory_->path().string());
    // On a timeout the assertion returns from here before window_ is set, and at 0 TearDown()
    // takes no screenshot.
    const auto window = desktop_->waitForWindow(kMainWindowName, e2e_limits::kWindowAppears);
    ASSERT_TRUE(window) << "the main window did not appear; program output:\n" << program_->log();
    window_ = *window;
    desktop_->activate(window_);
}

WindowPicture EndToEndTest::picture() const { return WindowPicture(desktop_->screenshot(window_)); }

// On a timeout the last picture comes back unsettled, so callers must check it again. At least one
// screenshot is taken, even with a limit of zero.
WindowPicture EndToEndTest::waitForPicture(
    const std::function<bool(const WindowPicture&)>& settled, std::chrono::milliseconds limit) const
{
    const auto deadline = Clock::now() + limit;
    bool previous = false;
    while (true) {
        WindowPicture shot = picture();
        // The size is checked first, so `settled` is never asked about a picture of another size.
        const bool now = shot.hasDesignedSize() && settled(shot);
        // With checks of yes, no, yes, yes the fourth picture is returned: a single miss starts
        // the count again.
        if ((now && previous) || Clock::now() >= deadline)
            return shot;
        previous = now;
        std::this_thread::sleep_for(kScreenshotInterval);
    }
}

void EndToEndTest::dismiss(const std::string& caption, WindowId box)
{
    desktop_->activate(box);
    desktop_->keys({ "Return" });
    // A box that stays open is recorded without ending the function, so the main window is still
    // activated.
    EXPECT_TRUE(desktop_->waitUntilNoWindow(caption, e2e_limits::kBoxAppears));
    desktop_->activate(window_);
}

std::pair<std::chrono::milliseconds, std::optional<WindowId>> EndToEndTest::timeUntilBox(
    const std::vector<std::string>& keys, const std::string& caption, Clocked clocked)
{
    auto begin = Clock::now();
    desktop_->keys(keys);
    // Restarting the clock here leaves the typing out: three keys at 120 ms each would otherwise
    // add about 360 ms.
    if (clocked == Clocked::FromLastKey)
        begin = Clock::now();
    const auto box = desktop_->waitForWindow(caption, e2e_limits::kBoxAppears);
    // When no box appears the second value is empty and the time is roughly the whole kBoxAppears
    // limit.
    return { std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin), box };
}

void EndToEndTest::keepArtifact(const QImage& image, const std::string& name) const
{
    const std::filesystem::path folder = artifactDirectory();
    std::filesystem::create_directories(folder);
    // Each kind of audio server gets its own copy.
    const auto path = folder / (audio_ ? nameOf(audio_->kind()) + "-" + name : name);
    // A failed save is a non-fatal failure, so the caller goes on; a file of the same name is
    // replaced.
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        ADD_FAILURE() << "cannot save " << path;
}

// This covers only tests written directly on AudioEndToEndTest; a fixture derived from it, such as
// LiveDisplayTest, needs an instantiation of its own.
INSTANTIATE_TEST_SUITE_P(Server, AudioEndToEndTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });
