// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program as a native Wayland client, under a headless Weston: its window shows the
// white plot and both rulers, and it names itself to the compositor by its desktop entry's id,
// so that docks and switchers find the entry's name and icon.

#include "program_under_test.h"
#include "temp_directory.h"
#include "weston_session.h"
#include "window_picture.h"

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

#ifndef SPECTRUM_DESKTOP_ENTRY
#error "SPECTRUM_DESKTOP_ENTRY must name the program's desktop entry file"
#endif

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using window_layout::kPlot;

// The window appears within a second or two; sanitizer builds start slower.
constexpr auto kWindowAppears = 30s;
constexpr auto kScreenshotInterval = 200ms;

// The vertical ruler is the 16 columns left of the plot; the frequency ruler the 33 rows below
// it, from the vertical ruler's first column. The whole-kHz ticks stand on rows 2 to 7 of the
// frequency ruler; 1 kHz at plot column 92 (Normal).
constexpr int kVerticalRulerWidth = 16;
constexpr int kFrequencyRulerHeight = 33;
constexpr int kTickRows = 10;
constexpr int kRuler1kHzColumn = 92;

// The id the program names itself by: the desktop entry's file name without ".desktop".
std::string desktopEntryId()
{
    return std::filesystem::path(SPECTRUM_DESKTOP_ENTRY).stem().string();
}

// Counts of white pixels in every rectangle from (0, 0), so that any rectangle is counted at once.
class WhiteCounts {
public:
    explicit WhiteCounts(const QImage& image)
        : width_(image.width() + 1)
        , sums_(std::size_t(width_) * std::size_t(image.height() + 1), 0)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y)
                    + (image.pixel(x, y) == colours::kWhite ? 1 : 0);
    }

    int in(int x, int y, int w, int h) const
    {
        return at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y);
    }

private:
    int& at(int x, int y) { return sums_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    int at(int x, int y) const
    {
        return sums_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }

    int width_;
    std::vector<int> sums_;
};

// The top-left corner of the empty plot on the screen: the topmost, then rightmost, all-white
// rectangle of the plot's size. (The rulers are white too and border it on the left and below,
// but the window's face lies above and right of it.)
std::optional<QPoint> findPlot(const QImage& screen)
{
    const WhiteCounts counts(screen);
    const int whole = kPlot.width * kPlot.height;
    for (int y = 0; y + kPlot.height <= screen.height(); ++y)
        for (int x = screen.width() - kPlot.width; x >= 0; --x)
            if (counts.in(x, y, kPlot.width, kPlot.height) == whole)
                return QPoint(x, y);
    return std::nullopt;
}

// The last app id the program set on a toplevel, from its Wayland protocol log. libwayland 1.23
// (Debian 13) writes an object's id after '#' where 1.21 (Debian 12) wrote '@'.
std::optional<std::string> appIdIn(const std::string& protocolLog)
{
    static const std::regex request(R"re(xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\))re");
    std::optional<std::string> id;
    for (auto it = std::sregex_iterator(protocolLog.begin(), protocolLog.end(), request);
         it != std::sregex_iterator(); ++it)
        id = (*it)[1].str();
    return id;
}

} // namespace

TEST(WaylandSession, WindowShowsPlotAndRulersAndCarriesTheDesktopEntryId)
{
    const TempDirectory directory("spectrum-wayland-");
    const WestonSession weston(directory.path().string());
    std::ofstream(directory.file("client.conf")) << "autospawn = no\n";
    const Environment noAudioServer = { "PULSE_SERVER=unix:" + directory.file("no-server/native"),
        "PULSE_CLIENTCONFIG=" + directory.file("client.conf") };
    Environment display = weston.clientEnvironment();
    display.push_back("WAYLAND_DEBUG=1");
    ProgramUnderTest program(display, noAudioServer, directory.path().string());

    QImage screen;
    std::optional<QPoint> plot;
    const auto deadline = Clock::now() + kWindowAppears;
    while (!plot && Clock::now() < deadline && program.running()) {
        std::this_thread::sleep_for(kScreenshotInterval);
        screen = weston.screenshot();
        plot = findPlot(screen);
    }
    if (!screen.isNull()) {
        const char* folder = std::getenv("E2E_ARTIFACT_DIR");
        const std::filesystem::path path
            = std::filesystem::path(folder ? folder : "/tmp") / "wayland-weston.png";
        std::filesystem::create_directories(path.parent_path());
        screen.save(QString::fromStdString(path.string()), "PNG");
    }
    ASSERT_TRUE(plot) << "no white plot of " << kPlot.width << " x " << kPlot.height
                      << " on the screen; program output:\n"
                      << program.log().substr(0, 4000) << "\nweston:\n"
                      << weston.log();

    const int rulerLeft = plot->x() - kVerticalRulerWidth;
    const QImage vertical = screen.copy(rulerLeft, plot->y(), kVerticalRulerWidth, kPlot.height);
    EXPECT_GT(darkPixelsIn(vertical, Region { 0, 0, vertical.width(), vertical.height() }), 0)
        << "the vertical ruler has ticks";
    const QImage frequency = screen.copy(rulerLeft, plot->y() + kPlot.height,
        kVerticalRulerWidth + kPlot.width, kFrequencyRulerHeight);
    EXPECT_EQ(darkRows(frequency.copy(0, 0, frequency.width(), kTickRows),
                  kVerticalRulerWidth + kRuler1kHzColumn),
        "2-7")
        << "the frequency ruler's 1 kHz tick";
    EXPECT_GT(darkPixelsIn(frequency,
                  Region { 0, kTickRows, frequency.width(), frequency.height() - kTickRows }),
        0)
        << "the frequency ruler's labels";

    EXPECT_EQ(appIdIn(program.log()), desktopEntryId());
}
