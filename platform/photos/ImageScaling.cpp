/*
 * Computes the pixel size a picture is delivered at, and redraws images upright at scale 1 to a
 * given size.
 */
#include "platform/photos/ImageScaling.h"

#include "platform/graphics/ImageRenderer.h"

#include <algorithm>
#include <cmath>

namespace photos::detail {

graphics::Size deliveredPixelSize(graphics::Size original, graphics::Size target,
                                  ImageContentMode mode) {
    // An empty original or target leaves the size unchanged, which also avoids dividing by zero.
    if (original.isEmpty() || target.isEmpty())
        return original;
    const double widthRatio = target.width / original.width;
    const double heightRatio = target.height / original.height;
    // For a 4000×3000 original and a 200×200 target, fit takes 0.05 and gives 200×150, while fill
    // takes 0.0667 and gives 267×200.
    const double ratio = mode == ImageContentMode::aspectFill ? std::max(widthRatio, heightRatio)
                                                              : std::min(widthRatio, heightRatio);
    // Never enlarges: a ratio of 1 or more keeps the original size.
    if (ratio >= 1)
        return original;
    return {std::max(1.0, std::round(original.width * ratio)),
            std::max(1.0, std::round(original.height * ratio))};
}

graphics::ImagePtr drawnUpright(const graphics::ImagePtr& image, graphics::Size pixelSize) {
    // An image that is already upright, at scale 1 and at the requested size, is returned as is,
    // with no redraw.
    if (image->orientation() == graphics::Orientation::up && image->scale() == 1 &&
        image->pixelSize() == pixelSize)
        return image;
    const auto pixels = image->bitmap();
    const bool opaque = pixels && pixels->isOpaque();
    auto drawn = graphics::ImageRenderer(pixelSize, {1, opaque})
                     .image([&](graphics::GraphicsContext& context) {
                         context.drawImage(*image, graphics::Rect{{0, 0}, pixelSize});
                     });
    return drawn->bitmap() ? drawn : nullptr;
}

} // namespace photos::detail
