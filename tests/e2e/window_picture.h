// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading a screenshot of the program's main window the way a person looks at it: where the
// plot, the level bar, the clip indicator and the frequency ruler are, which colours they show
// and where the trace runs.
//
// Positions are those of the main window at its designed client size of 761 x 514 pixels: the
// plot (713 x 386) at (32, 24) of the client area, the level bar (291 x 9) at (32, 472), the clip
// indicator (41 x 9) at (344, 472), the vertical ruler (16 pixels wide) at (16, 24), left of the
// plot and as tall, and the frequency ruler (33 pixels tall) at (16, 410), its column 16 below the
// plot's column 0. The client area is the bottom 514 rows of the window's picture; the menu bar
// is above it.

#include <QImage>
#include <QRgb>
#include <string>
#include <vector>

struct Region {
    int x;
    int y;
    int width;
    int height;
};

namespace window_layout {
constexpr int kClientWidth = 761;
constexpr int kClientHeight = 514;
constexpr Region kPlot { 32, 24, 713, 386 };
constexpr Region kLevelBar { 32, 472, 291, 9 };
constexpr Region kClipIndicator { 344, 472, 41, 9 };
constexpr Region kVerticalRuler { 16, 24, 16, 386 };
constexpr Region kFrequencyRuler { 16, 410, 729, 33 };
// The ruler's column below the plot's column 0.
constexpr int kRulerPlotOrigin = 16;
} // namespace window_layout

namespace colours {
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00D060;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kLightRed = 0xFFFF6060;
} // namespace colours

// A name for the colours the program draws with ("white", "green", "light red" ...), or
// "rgb(r,g,b)".
std::string colourName(QRgb colour);

class WindowPicture {
public:
    // shot: a screenshot of the main window, menu bar included.
    explicit WindowPicture(QImage shot);

    // False when the picture is not the main window at its designed size.
    bool hasDesignedSize() const;
    const QImage& shot() const { return shot_; }
    // The part of the client area given in client coordinates.
    QImage region(const Region& area) const;

    QImage plot() const { return region(window_layout::kPlot); }
    QImage levelBar() const { return region(window_layout::kLevelBar); }
    QImage clipIndicator() const { return region(window_layout::kClipIndicator); }
    QImage verticalRuler() const { return region(window_layout::kVerticalRuler); }
    QImage frequencyRuler() const { return region(window_layout::kFrequencyRuler); }

private:
    QImage shot_;
    int clientTop_;
};

// The colour runs along row y of the image from column `from` to column `to` (inclusive), as
// "green 1-216, black 217-288".
std::string colourRuns(const QImage& image, int y, int from, int to);

// How many pixels of the image have the colour.
int pixelsOf(const QImage& image, QRgb colour);
// How many pixels are neither white nor the listed colours.
int pixelsOtherThan(const QImage& image, const std::vector<QRgb>& colours);

// The topmost row of every column of the plot that holds a trace pixel (anything not white),
// or -1 for a column without one.
std::vector<int> traceTopRows(const QImage& plot);
// The lowest row of every column that holds a trace pixel, or -1.
std::vector<int> traceBottomRows(const QImage& plot);

struct HighestPoint {
    int column = -1; // the first column with the highest point
    int row = -1;
    int columns = 0; // how many columns reach that row
};
// The highest point of the trace (the smallest top row) within the columns [from, to).
HighestPoint highestPoint(const std::vector<int>& topRows, int from, int to);

// The rows of column x that are dark (black text and ticks on the rulers), as "2-7, 10-19".
std::string darkRows(const QImage& image, int x);
// How many dark pixels lie in the rectangle.
int darkPixelsIn(const QImage& image, const Region& area);
