// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xwd_image.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

namespace {

// The dump's header is a sequence of 32-bit big-endian fields, in this order.
enum HeaderField {
    // An enumerator's value is the index of its field, and the byte offset is four times that:
    // kPixmapWidth is 4, so it is read at byte 16. Inserting or reordering names shifts the reads
    // that follow.
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColorCount,
    // Set by hand because the header goes on past the last field named above. It makes the
    // smallest accepted dump 25 * 4 = 100 bytes.
    kHeaderFieldCount = 25,
};

constexpr std::uint32_t kFileVersion7 = 7;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kMsbFirst = 1;
constexpr std::size_t kColorEntrySize = 12;

// Does no bounds check: the caller must know that four bytes exist at the offset.
std::uint32_t bigEndianAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended and overwriting
    // the higher bits.
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The 8-bit value of a colour channel given by its mask in the pixel.
int channel(std::uint32_t pixel, std::uint32_t mask)
{
    // An empty mask would give a shift of 32 and a division by zero below.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    // Scales the mask's own range to 0..255. An eight-bit mask leaves the value as it is; with a
    // ten-bit mask 1023 becomes 255 and 512 becomes 127.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

QImage imageFromXwd(const std::string& dump)
{
    if (dump.size() < kHeaderFieldCount * 4)
        throw std::runtime_error("xwd dump too short for its header");
    auto field = [&](HeaderField which) { return bigEndianAt(dump, std::size_t(which) * 4); };
    if (field(kFileVersion) != kFileVersion7 || field(kPixmapFormat) != kZPixmap
        || field(kVisualClass) != kTrueColor)
        throw std::runtime_error("xwd dump is not a true-colour Z pixmap of version 7");
    const std::uint32_t bitsPerPixel = field(kBitsPerPixel);
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw std::runtime_error(
            "xwd dump has " + std::to_string(bitsPerPixel) + " bits per pixel");

    const int width = static_cast<int>(field(kPixmapWidth));
    const int height = static_cast<int>(field(kPixmapHeight));
    const std::size_t bytesPerLine = field(kBytesPerLine);
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    // The pixels follow the header, whose stated size may exceed the fixed fields, and the colour
    // entries, which are skipped even for true colour.
    const std::size_t dataStart = field(kHeaderSize) + field(kColorCount) * kColorEntrySize;
    if (dump.size() < dataStart + bytesPerLine * static_cast<std::size_t>(height))
        throw std::runtime_error("xwd dump is cut short");
    const bool msbFirst = field(kByteOrder) == kMsbFirst;
    const std::uint32_t red = field(kRedMask);
    const std::uint32_t green = field(kGreenMask);
    const std::uint32_t blue = field(kBlueMask);

    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the dump's own line length, which may include padding after the last
        // pixel.
        const std::size_t line = dataStart + static_cast<std::size_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = line + static_cast<std::size_t>(x) * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < bytesPerPixel; ++i) {
                const auto byte = static_cast<unsigned char>(dump[at + i]);
                // For four bytes the shifts run 24, 16, 8, 0 with the most significant byte first,
                // otherwise 0, 8, 16, 24. With three bytes they start at 16 or end there.
                pixel |= std::uint32_t(byte) << (8 * (msbFirst ? bytesPerPixel - 1 - i : i));
            }
            image.setPixel(
                x, y, qRgb(channel(pixel, red), channel(pixel, green), channel(pixel, blue)));
        }
    }
    return image;
}
