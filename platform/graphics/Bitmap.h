//===- platform/graphics/Bitmap.h - Pixel storage ---------------------------===//
//
// A `Bitmap` is a rectangle of 8-bit premultiplied pixels laid out as cairo's
// ARGB32 on a little-endian machine: bytes B, G, R, A in memory, rows `stride()`
// bytes apart. Every picture of the platform stores its pixels this way, so a
// bitmap can be handed to cairo without conversion.
//
// A bitmap records whether its alpha channel is meaningful (`AlphaInfo`); an
// opaque bitmap keeps A = 255 everywhere. Bitmaps are made mutable, filled, and
// then shared read-only through `std::shared_ptr<const Bitmap>`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace graphics {

enum class AlphaInfo {
    premultipliedFirst, // alpha carries coverage; colour channels are premultiplied
    noneSkipFirst,      // opaque; the alpha byte is 255 and ignored
};

class Bitmap {
public:
    static constexpr int bitsPerComponent = 8;
    static constexpr int bitsPerPixel = 32;
    static constexpr int bytesPerPixel = 4;

    // A zero-filled bitmap, or null when the size is empty or too large to address.
    static std::shared_ptr<Bitmap> make(int width, int height,
                                        AlphaInfo alpha = AlphaInfo::premultipliedFirst);
    // As make(), without clearing the pixels: for callers that overwrite every byte.
    static std::shared_ptr<Bitmap>
    makeUninitialized(int width, int height, AlphaInfo alpha = AlphaInfo::premultipliedFirst);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    std::size_t byteCount() const { return static_cast<std::size_t>(m_stride) * m_height; }
    AlphaInfo alphaInfo() const { return m_alpha; }
    bool isOpaque() const { return m_alpha == AlphaInfo::noneSkipFirst; }

    std::uint8_t* pixels() { return m_pixels.get(); }
    const std::uint8_t* pixels() const { return m_pixels.get(); }
    std::uint8_t* row(int y) { return m_pixels.get() + static_cast<std::size_t>(y) * m_stride; }
    const std::uint8_t* row(int y) const {
        return m_pixels.get() + static_cast<std::size_t>(y) * m_stride;
    }

    std::shared_ptr<Bitmap> copy() const;

    Bitmap(int width, int height, AlphaInfo alpha, std::unique_ptr<std::uint8_t[]> pixels);

private:
    int m_width;
    int m_height;
    int m_stride;
    AlphaInfo m_alpha;
    std::unique_ptr<std::uint8_t[]> m_pixels;
};

} // namespace graphics
