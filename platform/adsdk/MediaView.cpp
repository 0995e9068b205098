#include "platform/adsdk/MediaView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ImageView.h"

namespace adsdk {

MediaView::MediaView(graphics::Rect frame) : ui::View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(graphics::Color{0.95, 0.95, 0.95, 1});
}

void MediaView::setMediaContent(std::shared_ptr<MediaContent> content) {
    m_mediaContent = std::move(content);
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

void MediaView::draw(cairo_t* cr) const {
    if (!m_mediaContent || !m_mediaContent->mainImage())
        return;
    const auto& picture = *m_mediaContent->mainImage();
    const auto placed =
        ui::rectForContentMode(ui::ContentMode::scaleAspectFill, picture.size(), bounds());
    graphics::GraphicsContext context(cr);
    context.setInterpolationQuality(graphics::InterpolationQuality::medium);
    context.drawImage(picture, placed);
}

} // namespace adsdk
