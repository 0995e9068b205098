//===- tests/support/pictures/TestPictures.h - Small pictures for tests ----===//
//
// Fixtures made in code: bitmaps with known pixels and files of each format,
// written with the format libraries directly so the decoders are checked
// against an independent writer.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace graphics::testing {

using Bytes = std::vector<std::uint8_t>;

// A straight-alpha colour as stored in files.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
std::string describe(const Rgba& color);

// Reads a bitmap pixel back as straight alpha.
Rgba pixelAt(const Bitmap& bitmap, int x, int y);
// True when every channel is within `tolerance`.
bool near(const Rgba& a, const Rgba& b, int tolerance);

// A bitmap whose pixel (x, y) is `color(x, y)` (straight alpha in, premultiplied stored).
std::shared_ptr<Bitmap> makeBitmap(int width, int height,
                                   const std::function<Rgba(int x, int y)>& color,
                                   AlphaInfo alpha = AlphaInfo::premultipliedFirst);

// Writes a PNG through libpng's simplified API; `format` is a PNG_FORMAT_* value and
// `pixels` its rows packed without padding.
Bytes writePng(int width, int height, unsigned format, const void* pixels,
               const void* colormap = nullptr, int colormapEntries = 0);
// A PNG whose header claims width x height (valid CRC) followed by nothing more.
Bytes pngHeaderClaiming(std::uint32_t width, std::uint32_t height);

// Writes an opaque RGB JPEG through libjpeg at quality 95.
Bytes writeJpeg(int width, int height, const std::function<Rgba(int x, int y)>& color);
// Writes a CMYK JPEG (Adobe-style inverted) filled with one colour, progressive
// (several scans over whole-image coefficients) when asked.
Bytes writeCmykJpeg(int width, int height, const std::uint8_t cmyk[4], bool progressive = false,
                    int quality = 100);
// Inserts an APP1 EXIF block with only an Orientation tag right after SOI.
Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian);
// Inserts an APP1 XMP block holding `packet` (as photo editors write it) right after SOI.
Bytes withXmpBlock(const Bytes& jpeg,
                   std::string_view packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
// The same JPEG with its frame header (baseline or progressive) claiming width x height.
Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height);

// Writes a lossless WebP of straight-alpha BGRA pixels.
Bytes writeLosslessWebp(int width, int height, const std::function<Rgba(int x, int y)>& color);
// Writes a lossy WebP of straight-alpha BGRA pixels at `quality` (0 to 100).
Bytes writeLossyWebp(int width, int height, const std::function<Rgba(int x, int y)>& color,
                     float quality);

} // namespace graphics::testing
