/*
 * Copies a picture into a model pixel buffer and back. The picture is flattened on white and drawn
 * into an opaque bitmap of the buffer's size, then each pixel's bytes are copied row by row with
 * their order swapped. The reverse conversion swaps them back into a new opaque bitmap.
 */
#include "effects/PixelBufferImage.h"

#include "common/ImageHelpers.h"
#include "platform/graphics/BitmapContext.h"

#include <cmath>

ml::PixelBufferPtr effects::pixelBuffer(const graphics::Image& image) {
    if (!image.bitmap())
        return nullptr;
    const auto size = image.size();
    // Checked before the int casts so that a huge or infinite size cannot overflow them; sides are
    // truncated, so 100.7 x 50.2 becomes 100 x 50.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) ||
        size.width > ml::PixelBuffer::maximumSide || size.height > ml::PixelBuffer::maximumSide)
        return nullptr;
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    auto buffer = ml::PixelBuffer::create(width, height);
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    if (!buffer || !canvas)
        return nullptr;
    // The buffer has no alpha: what is transparent is laid on white, not black.
    const auto flat = common::flattenedOntoWhite(
        graphics::Image::make(image.bitmap(), image.scale(), image.orientation()));
    canvas->context().drawImage(*flat, graphics::Rect::make(0, 0, width, height));
    const auto drawn = canvas->makeImage();

    ml::PixelBuffer& target = *buffer.value();
    // The lock is held while baseAddress is written, until the function returns.
    ml::PixelBufferLock lock(target);
    const graphics::Bitmap& source = *drawn->bitmap();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = source.row(y);
        std::uint8_t* to = target.baseAddress() + y * target.bytesPerRow();
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            // Byte 0 becomes a constant 255, and source bytes 2, 1 and 0 fill bytes 1 to 3,
            // reversing the colour bytes.
            to[0] = 255;
            to[1] = from[2];
            to[2] = from[1];
            to[3] = from[0];
        }
    }
    return std::move(buffer).value();
}

graphics::ImagePtr effects::imageFromPixelBuffer(ml::PixelBuffer& buffer) {
    auto bitmap = graphics::Bitmap::makeUninitialized(buffer.width(), buffer.height(),
                                                      graphics::AlphaInfo::noneSkipFirst);
    if (!bitmap)
        return nullptr;
    ml::PixelBufferLock lock(buffer);
    for (int y = 0; y < buffer.height(); ++y) {
        const std::uint8_t* from = buffer.baseAddress() + y * buffer.bytesPerRow();
        std::uint8_t* to = bitmap->row(y);
        for (int x = 0; x < buffer.width(); ++x, from += 4, to += 4) {
            // Undoes the order used by pixelBuffer: buffer bytes 3, 2 and 1 fill bytes 0 to 2, and
            // byte 3 is set to 255.
            to[0] = from[3];
            to[1] = from[2];
            to[2] = from[1];
            to[3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}
