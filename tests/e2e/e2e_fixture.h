// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The fixture of every end-to-end test: a private X display with a window manager, optionally a
// private audio server playing a known signal, and the real program on them, driven with the
// keyboard and read back from screenshots. Tests that record run on each kind of audio server
// (AudioEndToEndTest); the kind is the last part of their names (".../PulseAudio", ".../PipeWire").
//
// Everything is started in a fresh temporary directory and stopped in reverse order when the
// test ends, passed or failed: the program, the playback, the audio server, the window manager
// and the X server. When a test fails, the last screenshot of the main window and the program's
// output are kept in the artefact folder (E2E_ARTIFACT_DIR) for whoever reads the failure.

#include "desktop.h"
#include "playback.h"
#include "program_under_test.h"
#include "support/audio_server/audio_server.h"
#include "temp_directory.h"
#include "window_picture.h"
#include "x_session.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace e2e_limits {
using namespace std::chrono_literals;
// The program's window appears within a second or two; sanitizer builds start slower.
constexpr auto kWindowAppears = 30s;
// Blocks come 21.5 times a second; the picture settles within a few of them.
constexpr auto kPictureSettles = 10s;
// Message boxes open and close at once.
constexpr auto kBoxAppears = 10s;
// What a timed wait for a box adds to the time the window took to take its keys again: the
// typing of the keys that open the box (120 ms each, while the window is busy) and the box coming
// up on a busy machine.
constexpr auto kTypingAndBox = 1500ms;
} // namespace e2e_limits

inline constexpr const char* kMainWindowName = "Spectrum analysis";
inline constexpr const char* kCapabilitiesCaption = "Soundcard Device Capabilities";
inline constexpr const char* kAboutCaption = "About Spectrum analysis";
inline constexpr const char* kOpenFailedCaption = "Failed to open waveform input device.";
// The keys that open the Help menu: the third menu of the bar, reached from the first with the
// arrow keys ("&Horizontal scale" and "&Help" share their mnemonic).
inline const std::vector<std::string> kOpenHelpMenu = { "alt+v", "Right", "Right" };

// The keys that choose an item of the Help menu by its mnemonic.
std::vector<std::string> helpMenuItem(const std::string& mnemonic);

// How the program reaches the audio server. Desktop: as a desktop session gives it
// (AudioServer::desktopEnvironment(): on PipeWire natively, PULSE_SERVER unset). PulseSocketOnly:
// through PULSE_SERVER alone (clientEnvironment()), as in a sandbox that lets only PulseAudio's
// socket through; on PipeWire the program then records through its PulseAudio service.
enum class AudioRoute { Desktop, PulseSocketOnly };

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a private audio server of the kind; the program will record from the monitor of its
    // null sink.
    void startAudioServer(AudioServerKind kind);
    // Plays the samples into the sink in a loop until the test ends, the next play() into the
    // same sink or stopPlaying() of it. The player is a PulseAudio client unless asked otherwise.
    void play(const Samples& samples, const std::string& sink = kNullSinkName,
        PlayerClient client = PlayerClient::PulseAudio);
    void stopPlaying(const std::string& sink = kNullSinkName);
    // The client entries that point at the private server, or, without one, at a socket where
    // no server listens: through the PulseAudio protocol alone, or as the desktop gives it.
    Environment audioClientEnvironment(AudioRoute route = AudioRoute::PulseSocketOnly) const;
    // Runs `pactl` against the private server; its output.
    std::string pactl(const std::vector<std::string>& arguments) const;

    // Starts the program, with the entries added to its environment and the audio server
    // reached by the route, and waits until its main window is shown and has the focus.
    void startProgram(const Environment& additions = {}, AudioRoute route = AudioRoute::Desktop);
    // A screenshot of the main window.
    WindowPicture picture() const;
    // Takes screenshots until `settled` holds for two in a row, or the limit passes; the last.
    WindowPicture waitForPicture(const std::function<bool(const WindowPicture&)>& settled,
        std::chrono::milliseconds limit = e2e_limits::kPictureSettles) const;
    // Dismisses the box of that caption with its OK button and gives the main window the focus
    // again.
    void dismiss(const std::string& caption, WindowId box);
    enum class Clocked { FromFirstKey, FromLastKey };
    // Types the keys and waits for the box of that caption: how long it took, counted from
    // before the first key or from after the last, and the box.
    std::pair<std::chrono::milliseconds, std::optional<WindowId>> timeUntilBox(
        const std::vector<std::string>& keys, const std::string& caption, Clocked clocked);
    // Keeps a picture as a PNG file in the artefact folder; with an audio server, its kind
    // leads the name ("PipeWire-sine-1khz.png").
    void keepArtifact(const QImage& image, const std::string& name) const;

    std::unique_ptr<TempDirectory> directory_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<Desktop> desktop_;
    // The audio server, once started; a test may kill, freeze, thaw and restart it.
    std::unique_ptr<AudioServer> audio_;
    // What plays, by sink.
    std::map<std::string, std::unique_ptr<LoopedPlayback>> playbacks_;
    std::unique_ptr<ProgramUnderTest> program_;
    WindowId window_ = 0;
};

// The tests that record: each runs once on PulseAudio and once on PipeWire, with the same
// assertions.
class AudioEndToEndTest : public EndToEndTest,
                          public ::testing::WithParamInterface<AudioServerKind> {
protected:
    // Starts the private audio server of this run's kind.
    void startAudioServer() { EndToEndTest::startAudioServer(GetParam()); }
};
