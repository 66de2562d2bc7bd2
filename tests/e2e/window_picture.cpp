// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_picture.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kDarkBelow = 128; // grey level under which a ruler pixel counts as ink

const std::array<std::pair<QRgb, const char*>, 6> kNames { {
    { colours::kWhite, "white" },
    { colours::kBlack, "black" },
    { colours::kRed, "red" },
    { colours::kGreen, "green" },
    { colours::kYellow, "yellow" },
    { colours::kLightRed, "light red" },
} };

// qGray weighs the channels, so some colours count as dark too: pure red gives 87, while light red
// gives 150 and does not.
bool isDark(QRgb colour) { return qGray(colour) < kDarkBelow; }

// Runs of consecutive indices as "a-b, c-d".
std::string rangesOf(const std::vector<int>& indices)
{
    std::string text;
    // Needs ascending indices. 2, 3, 4, 7 becomes "2-4, 7-7": a lone index is written as a range
    // of one, and an empty list gives an empty string.
    for (std::size_t i = 0; i < indices.size();) {
        std::size_t end = i;
        while (end + 1 < indices.size() && indices[end + 1] == indices[end] + 1)
            ++end;
        if (!text.empty())
            text += ", ";
        text += std::to_string(indices[i]) + "-" + std::to_string(indices[end]);
        i = end + 1;
    }
    return text;
}

} // namespace

std::string colourName(QRgb colour)
{
    // The table's values are opaque, so the alpha is forced to 0xFF before comparing.
    colour |= 0xFF000000;
    for (const auto& [value, name] : kNames)
        if (value == colour)
            return name;
    return "rgb(" + std::to_string(qRed(colour)) + "," + std::to_string(qGreen(colour)) + ","
        + std::to_string(qBlue(colour)) + ")";
}

// clientTop_ is computed from shot_, as shot has been moved from by then; this relies on shot_
// being declared first. A picture 541 rows tall gives 27, one shorter than 514 a negative value.
WindowPicture::WindowPicture(QImage shot)
    : shot_(std::move(shot))
    , clientTop_(shot_.height() - window_layout::kClientHeight)
{
}

bool WindowPicture::hasDesignedSize() const
{
    // The width must match exactly, but extra height is accepted, as the menu bar above the client
    // area may take any number of rows.
    return shot_.width() == window_layout::kClientWidth && clientTop_ >= 0;
}

QImage WindowPicture::region(const Region& area) const
{
    return shot_.copy(area.x, clientTop_ + area.y, area.width, area.height);
}

std::string colourRuns(const QImage& image, int y, int from, int to)
{
    std::string text;
    int start = from;
    for (int x = from; x <= to; ++x) {
        const bool last = x == to;
        // Testing for the last column first keeps x + 1 from being read past `to`, which may be
        // the image's last column.
        if (last || image.pixel(x + 1, y) != image.pixel(start, y)) {
            if (!text.empty())
                text += ", ";
            text += colourName(image.pixel(start, y)) + " " + std::to_string(start) + "-"
                + std::to_string(x);
            start = x + 1;
        }
    }
    return text;
}

int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xFF000000) == colour;
    // The alpha is forced on the pixels but not on the argument, so a colour passed without alpha
    // 0xFF matches nothing.
    return count;
}

int pixelsOtherThan(const QImage& image, const std::vector<QRgb>& allowed)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y) | 0xFF000000;
            // White need not be listed; the listed colours must be opaque to match.
            count += colour != colours::kWhite
                && std::find(allowed.begin(), allowed.end(), colour) == allowed.end();
        }
    return count;
}

std::vector<int> traceTopRows(const QImage& plot)
{
    std::vector<int> rows(std::size_t(plot.width()), -1);
    for (int x = 0; x < plot.width(); ++x)
        for (int y = 0; y < plot.height(); ++y)
            if ((plot.pixel(x, y) | 0xFF000000) != colours::kWhite) {
                rows[std::size_t(x)] = y;
                break;
            }
    return rows;
}

// Scans upwards from the last row, so together with traceTopRows it gives the vertical extent of
// the trace in a column.
std::vector<int> traceBottomRows(const QImage& plot)
{
    std::vector<int> rows(std::size_t(plot.width()), -1);
    for (int x = 0; x < plot.width(); ++x)
        for (int y = plot.height() - 1; y >= 0; --y)
            if ((plot.pixel(x, y) | 0xFF000000) != colours::kWhite) {
                rows[std::size_t(x)] = y;
                break;
            }
    return rows;
}

// Top rows -1, 5, 3, 3, 4 over [0, 5) give column 2, row 3 and columns 2. The range must lie
// within topRows, as the indices are not checked. Without a trace in it the result keeps column
// and row at -1.
HighestPoint highestPoint(const std::vector<int>& topRows, int from, int to)
{
    HighestPoint result;
    for (int x = from; x < to; ++x) {
        const int row = topRows[std::size_t(x)];
        if (row < 0)
            continue;
        // A negative column means nothing has been found yet. A strictly higher point starts the
        // count again at 1, and equal ones add to it even when they are not adjacent.
        if (result.column < 0 || row < result.row) {
            result = { x, row, 1 };
        } else if (row == result.row) {
            ++result.columns;
        }
    }
    return result;
}

std::string darkRows(const QImage& image, int x)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (isDark(image.pixel(x, y)))
            rows.push_back(y);
    return rangesOf(rows);
}

// The area is in the image's own coordinates and is not clipped, so it must lie wholly inside the
// image.
int darkPixelsIn(const QImage& image, const Region& area)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            count += isDark(image.pixel(x, y));
    return count;
}
