/*
 * Draws a native ad's main picture so that it fills the view, cropped to it, and starts the
 * media's video once the view is in a window. The picture is drawn through a cached copy scaled to
 * the device pixel size. The copy is rebuilt only when the picture or that pixel size changes, and
 * drawing falls back to the plain image when the copy cannot be used.
 */
#include "platform/adsdk/MediaView.h"

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/views/ImageView.h"

#include <cmath>

namespace adsdk {

MediaView::MediaView(graphics::Rect frame) : ui::View(frame) {
    // Aspect fill lets the picture overflow the bounds, so clipping crops it.
    setClipsToBounds(true);
    setBackgroundColor(graphics::Color{0.95, 0.95, 0.95, 1});
}

void MediaView::setMediaContent(std::shared_ptr<MediaContent> content) {
    m_mediaContent = std::move(content);
    // Both this and didMoveToWindow try to start playback, so the order of setting content and
    // joining a window does not matter. play() ignores repeated calls.
    startVideoWhenShown();
}

void MediaView::didMoveToWindow() {
    View::didMoveToWindow();
    startVideoWhenShown();
}

void MediaView::startVideoWhenShown() {
    if (m_mediaContent && m_mediaContent->videoController() && window())
        m_mediaContent->videoController()->play();
}

void MediaView::draw(graphics::GraphicsContext& context) const {
    if (!m_mediaContent || !m_mediaContent->mainImage())
        return;
    const auto& picture = m_mediaContent->mainImage();
    const auto placed =
        ui::rectForContentMode(ui::ContentMode::scaleAspectFill, picture->size(), bounds());
    // Bilinear: media pictures shrink by less than half on a phone, where it looks the
    // same as the box filter at a quarter of the cost.
    context.setInterpolationQuality(graphics::InterpolationQuality::low);
    const auto matrix = context.transform();
    // Pixel size is the placed size times the transform's scale; a 100-point width at scale 3
    // gives 300 pixels.
    const int width = static_cast<int>(std::lround(placed.width() * matrix.a));
    const int height = static_cast<int>(std::lround(placed.height() * matrix.d));
    const bool upright = matrix.c == 0 && matrix.b == 0 && matrix.a > 0 && matrix.d > 0;
    // A rotated, sheared or flipped transform, an empty size, or a size over 4096 pixels skips the
    // cache and draws the image directly.
    if (!upright || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        context.drawImage(*picture, placed);
        return;
    }
    // Redrawing an unchanged screen reuses the picture at its pixel size.
    if (m_scaled.source != picture || m_scaled.width != width || m_scaled.height != height) {
        auto canvas = graphics::BitmapContext::make(width, height);
        // If no bitmap can be made, the picture is drawn unscaled instead.
        if (!canvas) {
            context.drawImage(*picture, placed);
            return;
        }
        canvas->setInterpolationQuality(graphics::InterpolationQuality::low);
        canvas->context().drawImage(*picture, graphics::Rect::make(0, 0, width, height));
        m_scaled = {picture, width, height, canvas->makeImage()};
    }
    context.drawBitmap(*m_scaled.pixels->bitmap(), placed);
}

} // namespace adsdk
