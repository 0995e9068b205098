#include "platform/components/ScreenSizedCopy.h"

#include "platform/graphics/Resample.h"

#include <algorithm>

namespace components {

graphics::ImagePtr screenSizedCopy(const graphics::ImagePtr& image, graphics::Size pixels) {
    if (!image || !image->bitmap() || pixels.isEmpty())
        return image;
    const auto upright = image->pixelSize();
    const int k =
        static_cast<int>(std::min(upright.width / pixels.width, upright.height / pixels.height));
    if (k < 2)
        return image;
    const auto stored = image->bitmap();
    if (!stored)
        return image;
    const auto& source = *stored;
    auto target = graphics::Bitmap::makeUninitialized(source.width() / k, source.height() / k,
                                                      source.alphaInfo());
    if (!target)
        return image;
    // The whole blocks only: the last stored rows and columns that make no
    // block of their own are left out.
    const graphics::PixelRows blocks{source.pixels(), target->width() * k, target->height() * k,
                                     source.stride()};
    graphics::averageOverAreas(blocks, graphics::MutablePixelRows::of(*target));
    // The copy covers the same points: its scale shrinks with its pixels.
    return graphics::Image::make(std::move(target), image->scale() / k, image->orientation());
}

} // namespace components
