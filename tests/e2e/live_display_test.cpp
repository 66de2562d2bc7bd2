// The live displays of the real program, recording known signals from a real audio server: the
// trace, the level bar and the clip indicator, and how the scale commands change them.

#include "e2e_fixture.h"
#include "test_signals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using window_layout::kPlot;

constexpr int kToneHz = 1000;
// A quarter of full scale: the tone's peak on the x2 linear scale stays inside the plot.
constexpr int kToneAmplitude = 8192;
// 1 kHz is 92.88 bands of 44,100 / 4096 Hz: band 93 is the nearest, at plot column 93 (Normal)
// and 46 (Compressed x2).
constexpr int kToneBand = 93;
constexpr int kToneColumnNormal = 93;
constexpr int kToneColumnCompressed2 = 46;
constexpr int kBaselineRow = kPlot.height - 1;
// A plot value of 32 plot units rises one row.
constexpr int kPlotUnitsPerRow = 32;

// The tone's height on the x2 linear scale, from the analysis as a person would work it out:
// the window (a Hann window at 1/16 of the samples' scale on average) and the transform give a
// band magnitude, divided by 256, of 4096 x (amplitude / 8192) x the Hann response at the
// tone's distance from the band's centre; x2 doubles it.
int expectedToneRow()
{
    const double bands = kToneHz * 4096.0 / kSampleRate;
    const double distance = kToneBand - bands;
    const double sinc = std::sin(std::numbers::pi * distance) / (std::numbers::pi * distance);
    const double hannResponse = sinc / (1.0 - distance * distance);
    const double magnitude = 4096.0 * kToneAmplitude / 8192.0 * hannResponse;
    return kBaselineRow - static_cast<int>(2.0 * magnitude) / kPlotUnitsPerRow;
}
// The fixed-point analysis loses a little against that ideal.
constexpr int kToneRowTolerance = 3;

// The level bar's painted rows, below its one-pixel border, and its painted columns.
constexpr int kBarFirstRow = 1;
constexpr int kBarLastRow = 6;
constexpr int kBarFirstColumn = 1;
constexpr int kBarLastColumn = 288;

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

QRgb clipIndicatorColour(const WindowPicture& shot)
{
    const QImage indicator = shot.clipIndicator();
    return indicator.pixel(indicator.width() / 2, indicator.height() / 2);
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

// On the 132 dB logarithmic scale no band is drawn below 957 plot units (a magnitude under
// 0.01), 29 rows above the baseline.
constexpr int kLogFloorRow = kBaselineRow - 957 / kPlotUnitsPerRow;
// On that scale the tone and the bands next to it pass above the top of the plot.
constexpr int kToneSpreadColumns = 3;

} // namespace

TEST_P(AudioEndToEndTest, ToneOf1kHzPeaksAtItsColumnLightsTheBarToItsLevelInBlack)
{
    startAudioServer();
    const Samples tone = sineSecond(kToneHz, kToneAmplitude);
    // The loop holds the tone's exact extremes, so every frame swings 16,384 from peak to peak.
    ASSERT_EQ(*std::max_element(tone.begin(), tone.end()), kToneAmplitude);
    ASSERT_EQ(*std::min_element(tone.begin(), tone.end()), -kToneAmplitude);
    play(tone);
    startProgram();

    desktop_->keys({ "alt+s" });
    const WindowPicture shot
        = waitForPicture([](const WindowPicture& s) { return peaksAt(s, kToneColumnNormal); });
    keepArtifact(shot.shot(), "sine-1khz.png");
    ASSERT_TRUE(shot.hasDesignedSize()) << shot.shot().width() << " x " << shot.shot().height();

    const QImage plot = shot.plot();
    const auto rows = traceTopRows(plot);
    const HighestPoint peak = highestPoint(rows, 0, kPlot.width);
    EXPECT_EQ(peak.column, kToneColumnNormal);
    EXPECT_EQ(peak.columns, 1);
    EXPECT_NEAR(peak.row, expectedToneRow(), kToneRowTolerance);
    // Far from the tone every band is below one row's worth: the trace lies on the baseline.
    for (int x = 2 * kToneColumnNormal; x < kPlot.width; ++x)
        ASSERT_EQ(rows[std::size_t(x)], kBaselineRow) << "column " << x;

    EXPECT_GT(pixelsOf(plot, colours::kBlack), kPlot.width);
    EXPECT_EQ(pixelsOtherThan(plot, { colours::kBlack }), 0) << "the trace is black";

    // 16,384 from peak to peak is -12.04 dB: (1 - 12.04 / 48) x 289 = 216.5, lit to column 216.
    EXPECT_EQ(levelBarRuns(shot), "green 1-216, black 217-288");
    EXPECT_NE(colourName(clipIndicatorColour(shot)), "light red");
}

TEST_P(AudioEndToEndTest, FullScaleSquareWaveLightsTheClipIndicatorAndDrawsTheTraceRed)
{
    constexpr int kPeriod = 100; // 441 Hz
    constexpr int kFullScale = 32767;
    startAudioServer();
    play(squarePeriod(kPeriod, kFullScale));
    startProgram();

    desktop_->keys({ "alt+s" });
    const WindowPicture shot = waitForPicture([](const WindowPicture& s) {
        return traceShows(s) && clipIndicatorColour(s) == colours::kLightRed;
    });
    keepArtifact(shot.shot(), "square-full-scale.png");
    ASSERT_TRUE(shot.hasDesignedSize());

    EXPECT_EQ(colourName(clipIndicatorColour(shot)), "light red");
    const QImage plot = shot.plot();
    EXPECT_GT(pixelsOf(plot, colours::kRed), kPlot.width);
    EXPECT_EQ(pixelsOtherThan(plot, { colours::kRed }), 0) << "the trace is red";
    // 65,534 from peak to peak is -0.0003 dB: lit to column 288, yellow from -6 dB (column 253).
    EXPECT_EQ(levelBarRuns(shot), "green 1-252, yellow 253-288");
}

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
    EXPECT_NEAR(peak.row, expectedToneRow(), kToneRowTolerance);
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
