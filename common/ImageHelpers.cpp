/*
 * Redraws pictures in three ways: through an ImageRenderer to stretch or turn them upright, by a
 * direct resample to an exact pixel size, and by a per-pixel pass, split into row bands across
 * threads, that lays a transparent bitmap on white. `editablePhoto` chains the white flattening
 * and the upright redraw, then rewraps the resulting pixels at scale 1.
 */
#include "common/ImageHelpers.h"

#include "platform/dispatch/WorkerPool.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using graphics::Image;
using graphics::ImagePtr;

namespace {

// The largest side a redraw makes, as for any drawing surface.
constexpr double largestSide = 32767;

// Flattening hands a band to another thread from about this many pixels.
constexpr int pixelsPerBand = 1 << 18;

} // namespace

ImagePtr common::resized(const Image& image, graphics::Size size) {
    graphics::ImageRenderer renderer(size);
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(image, graphics::Rect{{0, 0}, size});
    });
}

ImagePtr common::resizedToPixels(const Image& image, double width, double height) {
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return nullptr;
    // Accepts sides from 1 up to just under 32768, so after truncation each side is 1 to 32767;
    // 0.5 is refused because it would truncate to 0.
    const auto fitsSide = [](double value) {
        return std::isfinite(value) && value >= 1 && value < largestSide + 1;
    };
    if (!fitsSide(width) || !fitsSide(height))
        return nullptr;
    // Truncation, not rounding: 100.9 becomes 100 pixels.
    const int pixelWidth = static_cast<int>(width);
    const int pixelHeight = static_cast<int>(height);
    auto result = graphics::Bitmap::makeUninitialized(pixelWidth, pixelHeight, bitmap->alphaInfo());
    if (!result)
        return nullptr;
    graphics::resampleSmoothly(graphics::PixelRows::of(*bitmap),
                               graphics::MutablePixelRows::of(*result), result->isOpaque());
    // The result is always scale 1 and upright, whatever the source's scale and orientation were.
    return Image::make(std::move(result), 1, graphics::Orientation::up);
}

ImagePtr common::normalizedOrientation(const ImagePtr& image, bool isOpaque) {
    // An upright picture comes back as the same shared pointer, not a copy; `image` must not be
    // null.
    if (image->orientation() == graphics::Orientation::up)
        return image;
    graphics::ImageRenderer renderer(image->size(),
                                     graphics::ImageRendererFormat::forImage(*image, isOpaque));
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(*image, graphics::Rect{{0, 0}, image->size()});
    });
}

ImagePtr common::flattenedOntoWhite(const ImagePtr& image) {
    // Null, bitmap-less and opaque pictures are returned as the same pointer, and so is the
    // picture when the new bitmap cannot be made.
    if (!image || !image->bitmap() || image->bitmap()->isOpaque())
        return image;
    const graphics::Bitmap& source = *image->bitmap();
    auto flat = graphics::Bitmap::makeUninitialized(source.width(), source.height(),
                                                    graphics::AlphaInfo::noneSkipFirst);
    if (!flat)
        return image;
    const int width = source.width();
    // For example, a 4032-pixel-wide picture makes bands of 262144 / 4032 = 65 rows; a row wider
    // than 262144 pixels still makes bands of one row. Each band writes only its own rows of
    // `flat`, so the threads never write the same bytes.
    const int bandRows = std::max(1, pixelsPerBand / width);
    dispatch::parallelForRows(source.height(), bandRows, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = source.row(y);
            std::uint8_t* out = flat->row(y);
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                // Premultiplied colour over white: c + (1 - a) * white.
                const int uncovered = 255 - in[3];
                // For example, premultiplied red 100 at alpha 128 gives 100 + 127 = 227 for red
                // and 127 for green and blue; `min` keeps sums above 255 in range.
                out[0] = static_cast<std::uint8_t>(std::min(255, in[0] + uncovered));
                out[1] = static_cast<std::uint8_t>(std::min(255, in[1] + uncovered));
                out[2] = static_cast<std::uint8_t>(std::min(255, in[2] + uncovered));
                out[3] = 255;
            }
        }
    });
    return Image::make(std::move(flat), image->scale(), image->orientation());
}

ImagePtr common::editablePhoto(const ImagePtr& image) {
    // The flattened picture is opaque, so it is redrawn upright as opaque.
    const auto upright = common::normalizedOrientation(common::flattenedOntoWhite(image), true);
    auto pixels = upright->bitmap();
    if (!pixels)
        return Image::withoutBitmap(upright->pixelSize(), 1);
    // The same pixels at scale 1: a 100-point-wide picture at scale 3 becomes 300 points wide.
    return Image::make(std::move(pixels), 1, graphics::Orientation::up);
}
