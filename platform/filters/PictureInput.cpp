//===- platform/filters/PictureInput.cpp - A still picture as a source -----===//

#include "platform/filters/PictureInput.h"

#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace filters {

namespace {

// Maps the filter orientation to the graphics one; a value outside the four cases falls through
// the switch to `up`.
graphics::Orientation asPictureOrientation(ImageOrientation orientation) {
    switch (orientation) {
    case ImageOrientation::up:
        return graphics::Orientation::up;
    case ImageOrientation::down:
        return graphics::Orientation::down;
    case ImageOrientation::left:
        return graphics::Orientation::left;
    case ImageOrientation::right:
        return graphics::Orientation::right;
    }
    return graphics::Orientation::up;
}

// The size after a turn: width and height trade places for the turns that `swapsWidthAndHeight`
// reports.
graphics::Size turned(graphics::Size size, graphics::Orientation orientation) {
    return graphics::swapsWidthAndHeight(orientation) ? graphics::Size{size.height, size.width}
                                                      : size;
}

// The bitmap's pixels moved to where `storedToUpright` puts them.
std::shared_ptr<Framebuffer> turnedPixels(const graphics::Bitmap& bitmap,
                                          const graphics::AffineTransform& storedToUpright,
                                          graphics::Size upright) {
    // The result has the upright size; null when no framebuffer of that size can be made.
    auto output =
        Framebuffer::make(static_cast<int>(upright.width), static_cast<int>(upright.height));
    if (!output)
        return nullptr;
    // Pixels are pulled, not pushed: each output pixel's centre (x + 0.5, y + 0.5) is mapped back
    // into the stored bitmap and floored to the pixel that covers it, so every output pixel is
    // written exactly once.
    const graphics::AffineTransform uprightToStored = storedToUpright.inverted();
    // Each range [first, end) of rows is written by one worker and only into its own rows, so the
    // workers share nothing but the read-only bitmap.
    dispatch::parallelForRows(output->height(), 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint8_t* out = output->mutableRow(y);
            for (int x = 0; x < output->width(); ++x) {
                const graphics::Point source = uprightToStored.apply({x + 0.5, y + 0.5});
                // The clamp keeps a centre that lands just outside the bitmap through floating
                // error on the first or last stored column (and row below).
                const int sx =
                    std::clamp(static_cast<int>(std::floor(source.x)), 0, bitmap.width() - 1);
                const int sy =
                    std::clamp(static_cast<int>(std::floor(source.y)), 0, bitmap.height() - 1);
                // One pixel's four bytes are copied as they are, so premultiplied colour and alpha
                // stay untouched.
                std::memcpy(out + 4 * x, bitmap.row(sy) + 4 * sx, 4);
            }
        }
    });
    return output;
}

std::shared_ptr<const Framebuffer>
uprightPixels(const graphics::Image& image, ImageOrientation orientation, bool smoothlyScaled) {
    const auto& bitmap = image.bitmap();
    // The pixel count is multiplied in 64 bits so that a huge bitmap cannot overflow int and slip
    // past the framebuffer limit.
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0 ||
        std::int64_t{bitmap->width()} * bitmap->height() > Framebuffer::maximumPixelCount)
        return nullptr;
    const graphics::Orientation own = image.orientation();
    const graphics::Orientation extra = asPictureOrientation(orientation);
    // Nothing to turn: the bitmap is wrapped without a copy.
    if (own == graphics::Orientation::up && extra == graphics::Orientation::up)
        return Framebuffer::wrapping(bitmap, smoothlyScaled);
    const graphics::Size stored{static_cast<double>(bitmap->width()),
                                static_cast<double>(bitmap->height())};
    const graphics::Size ownUpright = turned(stored, own);
    const graphics::Size upright = turned(ownUpright, extra);
    // The image's own turn comes first, into its own upright size; the given orientation then
    // turns that result. Each transform maps into the size it produces.
    const auto transform = graphics::orientationTransform(own, ownUpright)
                               .concatenating(graphics::orientationTransform(extra, upright));
    auto pixels = turnedPixels(*bitmap, transform, upright);
    if (pixels)
        pixels->setSmoothlyScaled(smoothlyScaled);
    return pixels;
}

} // namespace

PictureInput::PictureInput(const graphics::ImagePtr& image, bool smoothlyScaleOutput,
                           ImageOrientation orientation) {
    // Without an image, or with pixels that cannot be made upright, `m_frame` stays empty and
    // `processImage()` answers false.
    if (!image)
        return;
    if (auto pixels = uprightPixels(*image, orientation, smoothlyScaleOutput))
        m_frame = Frame(std::move(pixels));
}

bool PictureInput::processImage() {
    if (m_frame.isEmpty())
        return false;
    // The same prepared frame goes out on every call, so the picture can be pushed again after
    // connections change.
    updateTargets(m_frame);
    return true;
}

} // namespace filters
