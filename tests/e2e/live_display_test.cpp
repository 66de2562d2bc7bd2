// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The live displays of the real program, recording known signals from a real audio server: the
// trace, the level bar and the clip indicator, and how the scale commands change them; and all of
// them with the rulers in one run that ends with a close while recording.

#include "e2e_fixture.h"
#include "test_signals.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using window_layout::kPlot;

constexpr int kToneHz = 1000;
// A quarter of full scale: the tone's peak on the x2 linear scale stays inside the plot.
constexpr int kToneAmplitude = 8192;
// 1 kHz is 92.88 bands of 44,100 / 4096 Hz: band 93 is the nearest, at plot column 93 (Normal)
// and 46 (Compressed x2).
constexpr int kToneColumnNormal = 93;
constexpr int kToneColumnCompressed2 = 46;
constexpr int kBaselineRow = kPlot.height - 1;
// A plot value of 32 plot units rises one row.
constexpr int kPlotUnitsPerRow = 32;
constexpr double kBandsPerHz = 4096.0 / kSampleRate;

// The band nearest to the frequency, which is its plot column on the Normal scale.
int toneBand(int hz) { return static_cast<int>(std::lround(hz * kBandsPerHz)); }

// A tone's height on the x2 linear scale, from the analysis as a person would work it out: the
// window (a Hann window at 1/16 of the samples' scale on average) and the transform give a band
// magnitude, divided by 256, of 4096 x (amplitude / 8192) x the Hann response at the tone's
// distance from the band's centre; x2 doubles it. Negative when the tone rises above the plot.
int expectedToneRow(int hz, int amplitude)
{
    const double distance = toneBand(hz) - hz * kBandsPerHz;
    const double sinc = std::sin(std::numbers::pi * distance) / (std::numbers::pi * distance);
    const double hannResponse = sinc / (1.0 - distance * distance);
    const double magnitude = 4096.0 * amplitude / 8192.0 * hannResponse;
    return kBaselineRow - static_cast<int>(2.0 * magnitude) / kPlotUnitsPerRow;
}
// The fixed-point analysis loses a little against that ideal.
constexpr int kToneRowTolerance = 2;

// The level bar's painted rows, below its one-pixel border, and its painted columns; the lit
// part turns yellow from -6 dB on.
constexpr int kBarFirstRow = 1;
constexpr int kBarLastRow = 6;
constexpr int kBarFirstColumn = 1;
constexpr int kBarLastColumn = 288;
constexpr int kBarYellowFrom = 253;
constexpr double kBarSpanDb = 48.0;
constexpr double kFullSwing = 65536.0;

// The bar's last lit column for a block that swings this much from peak to peak: the level
// 20 log10(swing / 65,536) dB lights trunc((dB / 48 + 1) x 289) columns.
int expectedBarEnd(int swing)
{
    const double db = 20.0 * std::log10(swing / kFullSwing);
    return static_cast<int>((db / kBarSpanDb + 1.0) * (kBarLastColumn - kBarFirstColumn + 2));
}

// The runs of a bar lit up to that column, as colourRuns gives them.
std::string barRunsEndingAt(int end)
{
    std::string runs = "green 1-" + std::to_string(std::min(end, kBarYellowFrom - 1));
    if (end >= kBarYellowFrom)
        runs += ", yellow " + std::to_string(kBarYellowFrom) + "-" + std::to_string(end);
    if (end < kBarLastColumn)
        runs += ", black " + std::to_string(end + 1) + "-" + std::to_string(kBarLastColumn);
    return runs;
}

// The trace has risen clearly above the baseline somewhere: blocks are being drawn.
constexpr int kClearRise = 10;

bool traceShows(const WindowPicture& shot)
{
    const int row = highestPoint(traceTopRows(shot.plot()), 0, kPlot.width).row;
    return row >= 0 && row < kBaselineRow - kClearRise;
}

bool peaksAt(const WindowPicture& shot, int column)
{
    return traceShows(shot)
        && highestPoint(traceTopRows(shot.plot()), 0, kPlot.width).column == column;
}

// All painted rows of the level bar show the same runs; the runs of the first of them.
std::string levelBarRuns(const WindowPicture& shot)
{
    const QImage bar = shot.levelBar();
    const std::string first = colourRuns(bar, kBarFirstRow, kBarFirstColumn, kBarLastColumn);
    for (int y = kBarFirstRow + 1; y <= kBarLastRow; ++y) {
        const std::string row = colourRuns(bar, y, kBarFirstColumn, kBarLastColumn);
        if (row != first)
            return "row 1: " + first + "; row " + std::to_string(y) + ": " + row;
    }
    return first;
}

// The last column of the bar's first painted row that is lit (not black); 0 when none is.
int levelBarEnd(const WindowPicture& shot)
{
    const QImage bar = shot.levelBar();
    int end = kBarLastColumn;
    while (end >= kBarFirstColumn && bar.pixel(end, kBarFirstRow) == colours::kBlack)
        --end;
    return end < kBarFirstColumn ? 0 : end;
}

QRgb clipIndicatorColour(const WindowPicture& shot)
{
    const QImage indicator = shot.clipIndicator();
    return indicator.pixel(indicator.width() / 2, indicator.height() / 2);
}

// A signal played while the program records, and what it must show on the Normal, x2 linear
// scales.
struct KnownSignal {
    const char* name; // also names its screenshot
    Samples samples;
    int toneHz; // the sine's frequency; 0 for a signal that is not one sine
    int amplitude;
    bool clips; // it reaches full scale
};

KnownSignal sine(const char* name, int hz, int amplitude)
{
    return { name, sineSecond(hz, amplitude), hz, amplitude, false };
}

// The sine of 1 kHz inside the plot; one of 2.5 kHz near a band's edge, as a test on stereo
// 48 kHz once found a column off and 3 dB high; a sine at -2 dBFS that must not count as
// clipping, whatever the server's channel mixing; a square wave at full scale that must.
const std::vector<KnownSignal>& knownSignals()
{
    constexpr int kSquarePeriod = 100; // 441 Hz
    constexpr int kFullScale = 32767;
    static const std::vector<KnownSignal> table = {
        sine("sine-1khz", kToneHz, kToneAmplitude),
        sine("sine-2500hz", 2500, 6000),
        sine("sine-1khz-minus-2dbfs", kToneHz, 26000),
        { "square-full-scale", squarePeriod(kSquarePeriod, kFullScale), 0, kFullScale, true },
    };
    return table;
}

const KnownSignal& knownSignal(const std::string& name)
{
    const auto& table = knownSignals();
    const auto found = std::find_if(
        table.begin(), table.end(), [&](const KnownSignal& s) { return s.name == name; });
    if (found == table.end())
        throw std::invalid_argument("no known signal " + name);
    return *found;
}

// The server resamples 44.1 kHz to its 48 kHz graph and back: a peak may move by a sample and
// its value by a little, which moves the bar's end by at most one pixel.
int barTolerance(AudioServerKind kind) { return kind == AudioServerKind::PipeWire ? 1 : 0; }

// What in the picture differs from what the signal must show; empty when nothing does.
std::vector<std::string> differences(
    const KnownSignal& signal, const WindowPicture& shot, AudioServerKind kind)
{
    if (!shot.hasDesignedSize())
        return { "the window is " + std::to_string(shot.shot().width()) + " x "
            + std::to_string(shot.shot().height()) };
    std::vector<std::string> found;
    const QImage plot = shot.plot();
    const auto rows = traceTopRows(plot);
    const HighestPoint peak = highestPoint(rows, 0, kPlot.width);
    if (signal.toneHz != 0) {
        const int column = toneBand(signal.toneHz);
        const int row = expectedToneRow(signal.toneHz, signal.amplitude);
        const std::string at = " (peak at column " + std::to_string(peak.column) + ", row "
            + std::to_string(peak.row) + ", over " + std::to_string(peak.columns) + " columns)";
        if (row >= 0) {
            if (peak.column != column || peak.columns != 1)
                found.push_back("the tone is not alone at column " + std::to_string(column) + at);
            if (std::abs(peak.row - row) > kToneRowTolerance)
                found.push_back("the tone is not at row " + std::to_string(row) + at);
        } else if (peak.row != 0 || column < peak.column || column >= peak.column + peak.columns) {
            found.push_back(
                "the tone does not reach the top at its column " + std::to_string(column) + at);
        }
        // Far from the tone every band is below one row's worth: the trace lies on the baseline.
        for (int x = 2 * column; x < kPlot.width; ++x)
            if (rows[std::size_t(x)] != kBaselineRow) {
                found.push_back("the trace leaves the baseline at column " + std::to_string(x));
                break;
            }
    }
    const QRgb ink = signal.clips ? colours::kRed : colours::kBlack;
    if (pixelsOf(plot, ink) <= kPlot.width || pixelsOtherThan(plot, { ink }) != 0)
        found.push_back("the trace is not all " + colourName(ink));
    if ((clipIndicatorColour(shot) == colours::kLightRed) != signal.clips)
        found.push_back("the clip indicator is " + colourName(clipIndicatorColour(shot)));

    const auto [low, high] = std::minmax_element(signal.samples.begin(), signal.samples.end());
    const int barEnd = expectedBarEnd(*high - *low);
    const int shown = levelBarEnd(shot);
    const std::string runs = levelBarRuns(shot);
    if (std::abs(shown - barEnd) > barTolerance(kind) || runs != barRunsEndingAt(shown))
        found.push_back("the level bar shows " + runs + " for " + barRunsEndingAt(barEnd));
    return found;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += "\n  " + item;
    return text;
}

// The frequency ruler: ticks on rows 2 to 4 (100 Hz steps) or 2 to 7 (whole kHz), labels from
// row 10 down, centred on their tick. A tick stands at plot column f x 4096 / 44,100 / compression.
constexpr int kTickRows = 10;
constexpr const char* kShortTick = "2-4";
constexpr const char* kLongTick = "2-7";
constexpr int kRuler500HzNormal = 46;
constexpr int kRuler1kHzNormal = 92;
constexpr int kRuler1kHzCompressed2 = 46;
// A label is about 20 pixels wide; this much of it around its centre holds ink.
constexpr int kLabelHalfWidth = 6;
constexpr int kLabelHeight = 14;

// The ruler column below plot column x.
int rulerColumn(int plotColumn) { return window_layout::kRulerPlotOrigin + plotColumn; }

// The rows of the tick below plot column x, as "2-4".
std::string tickBelow(const QImage& ruler, int plotColumn)
{
    return darkRows(ruler.copy(0, 0, ruler.width(), kTickRows), rulerColumn(plotColumn));
}

// How much ink a label centred below plot column x would have.
int labelInkBelow(const QImage& ruler, int plotColumn)
{
    return darkPixelsIn(ruler,
        Region { rulerColumn(plotColumn) - kLabelHalfWidth, kTickRows, 2 * kLabelHalfWidth + 1,
            kLabelHeight });
}

// The vertical ruler on the x2 linear scale: a tick every 1000 plot units, level with the trace's
// row for its value, a long one every 10,000. Of the long ones only that of 10,000 is in view (0
// falls below the plot, 20,000 above it), and a long tick alone reaches the ruler's column 10.
constexpr int kLongTickValue = 10000;
constexpr int kLongTickOnlyColumn = 10;

// On the 132 dB logarithmic scale no band is drawn below 957 plot units (a magnitude under
// 0.01), 29 rows above the baseline.
constexpr int kLogFloorRow = kBaselineRow - 957 / kPlotUnitsPerRow;
// On that scale the tone and the bands next to it pass above the top of the plot.
constexpr int kToneSpreadColumns = 3;

} // namespace

// The live displays recording one known signal after another.
class LiveDisplayTest : public AudioEndToEndTest {
protected:
    // Plays the signal in place of the one before, while the program records, until the
    // picture shows it; keeps the picture as "<prefix><name>.png".
    void expectShows(const KnownSignal& signal, const std::string& prefix = "")
    {
        SCOPED_TRACE(signal.name);
        play(signal.samples);
        const WindowPicture shot = waitForPicture(
            [&](const WindowPicture& s) { return differences(signal, s, GetParam()).empty(); });
        keepArtifact(shot.shot(), prefix + signal.name + ".png");
        const auto found = differences(signal, shot, GetParam());
        EXPECT_TRUE(found.empty()) << listed(found);
    }
};

TEST_P(LiveDisplayTest, EachSignalShowsItsToneLevelAndClipping)
{
    startAudioServer();
    startProgram();
    desktop_->keys({ "alt+s" });
    for (const KnownSignal& signal : knownSignals())
        expectShows(signal);
}

// Panels that get native child windows of their own (as some styles and embedding give them)
// still show every block: the tone moves to its column, the bar to its level.
TEST_P(LiveDisplayTest, PanelsWithNativeWindowsShowEveryBlock)
{
    startAudioServer();
    startProgram({ "QT_USE_NATIVE_WINDOWS=1" });
    desktop_->keys({ "alt+s" });
    for (const KnownSignal& signal : std::span(knownSignals()).first(2))
        expectShows(signal, "native-windows-");
}

INSTANTIATE_TEST_SUITE_P(Server, LiveDisplayTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

// All the window shows while it records, and its end, in one run of the program: a tone at its
// column and row with its level, both rulers, a signal at full scale drawn red with the clip
// indicator lit, and a close while recording that ends the program with status 0. A build for
// another processor is tested end to end with it alone, through an emulator (.ci/arm64.sh).
class WholeRunTest : public LiveDisplayTest { };

// However slowly the program runs (under an emulator too), it ends by then; how soon it ends on
// this machine's own build is CloseWhileRecordingTest's.
constexpr auto kEndLimit = std::chrono::seconds(10);

TEST_P(WholeRunTest, ToneLevelRulersAndClippingShowThenCloseWhileRecordingEndsWithZero)
{
    startAudioServer();
    startProgram();
    desktop_->keys({ "alt+s" });
    expectShows(knownSignal("sine-1khz"), "whole-run-");

    const WindowPicture shot = picture();
    const QImage ruler = shot.frequencyRuler();
    EXPECT_EQ(tickBelow(ruler, kRuler1kHzNormal), kLongTick);
    EXPECT_GT(labelInkBelow(ruler, kRuler1kHzNormal), 0);
    EXPECT_EQ(tickBelow(ruler, kRuler500HzNormal), kShortTick);
    EXPECT_EQ(labelInkBelow(ruler, kRuler500HzNormal), 0);
    const int longTickRow = kBaselineRow - kLongTickValue / kPlotUnitsPerRow;
    EXPECT_EQ(darkRows(shot.verticalRuler(), kLongTickOnlyColumn),
        std::to_string(longTickRow) + "-" + std::to_string(longTickRow));

    expectShows(knownSignal("square-full-scale"), "whole-run-");

    // Alt+F4 reaches the window manager, which asks the window to close.
    desktop_->keys({ "alt+F4" });
    const auto exitCode = program_->waitForExit(kEndLimit);
    ASSERT_TRUE(exitCode) << "still running " << kEndLimit.count() << " s after the close";
    EXPECT_EQ(*exitCode, 0);
    program_.reset();
    window_ = 0;
}

INSTANTIATE_TEST_SUITE_P(Server, WholeRunTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

TEST_P(AudioEndToEndTest, ScaleCommandsWhileRecordingRedrawRulerAndTrace)
{
    startAudioServer();
    play(sineSecond(kToneHz, kToneAmplitude));
    startProgram();
    desktop_->keys({ "alt+s" });

    // Normal: 1 kHz has its long tick and its label at plot column 92; at column 46 stands
    // the short tick of 500 Hz, without a label.
    const WindowPicture normal
        = waitForPicture([](const WindowPicture& s) { return peaksAt(s, kToneColumnNormal); });
    ASSERT_TRUE(normal.hasDesignedSize());
    ASSERT_TRUE(peaksAt(normal, kToneColumnNormal));
    QImage ruler = normal.frequencyRuler();
    EXPECT_EQ(tickBelow(ruler, kRuler1kHzNormal), kLongTick);
    EXPECT_GT(labelInkBelow(ruler, kRuler1kHzNormal), 0);
    EXPECT_EQ(tickBelow(ruler, kRuler500HzNormal), kShortTick);
    EXPECT_EQ(labelInkBelow(ruler, kRuler500HzNormal), 0);

    // Horizontal scale, second item: Compressed x2. The tone and 1 kHz move to half their
    // columns.
    desktop_->keys({ "alt+v", "Right", "Down", "Return" });
    const WindowPicture compressed
        = waitForPicture([](const WindowPicture& s) { return peaksAt(s, kToneColumnCompressed2); });
    const HighestPoint peak = highestPoint(traceTopRows(compressed.plot()), 0, kPlot.width);
    EXPECT_EQ(peak.column, kToneColumnCompressed2);
    EXPECT_NEAR(peak.row, expectedToneRow(kToneHz, kToneAmplitude), kToneRowTolerance);
    ruler = compressed.frequencyRuler();
    EXPECT_EQ(tickBelow(ruler, kRuler1kHzCompressed2), kLongTick);
    EXPECT_GT(labelInkBelow(ruler, kRuler1kHzCompressed2), 0);

    // Vertical scale, last item: 132dB logarithmic. Every band now stands on or above the
    // scale's floor, and the tone rises beyond the top of the plot.
    desktop_->keys({ "alt+v", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return" });
    auto aboveFloor = [](const WindowPicture& s) {
        const auto bottoms = traceBottomRows(s.plot());
        // Columns the tone passes entirely above the top hold no pixel of the trace (-1).
        return std::all_of(
            bottoms.begin() + 1, bottoms.end(), [](int row) { return row <= kLogFloorRow; });
    };
    const WindowPicture logarithmic = waitForPicture(aboveFloor);
    const auto bottoms = traceBottomRows(logarithmic.plot());
    for (int x = 1; x < kPlot.width; ++x)
        ASSERT_LE(bottoms[std::size_t(x)], kLogFloorRow) << "column " << x;
    const HighestPoint top = highestPoint(traceTopRows(logarithmic.plot()), 0, kPlot.width);
    EXPECT_EQ(top.row, 0);
    EXPECT_NEAR(top.column, kToneColumnCompressed2, kToneSpreadColumns);
    keepArtifact(logarithmic.shot(), "sine-1khz-log-compressed2.png");
}
