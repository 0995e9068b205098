//===- editors/SketchCameraRenderView.cpp - The live preview on screen ------===//

#include "editors/SketchCameraRenderView.h"

#include "platform/dispatch/Queue.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/views/ImageView.h"

SketchCameraRenderView::SketchCameraRenderView() {
    setClipsToBounds(true);
    setBackgroundColor(graphics::Color::black());
    setAccessibilityIdentifier("SketchCamera.Preview");
    // The handler outlives nothing it needs: the view may go while frames still come.
    m_frames->setFrameHandler([pending = m_turnPending] {
        // exchange returns the old value: if a turn is already pending, this frame adds nothing,
        // so at most one turn is queued.
        if (pending->exchange(true))
            return;
        // Clearing the flag on the main queue lets the next frame ask for another turn.
        dispatch::mainQueue().async([pending] { pending->store(false); });
    });
}

graphics::ImagePtr SketchCameraRenderView::displayedImage() const {
    std::lock_guard lock(m_mutex);
    const auto count = m_frames->frameCount();
    // A new picture is fetched only when the frame count has moved, or while none has been
    // obtained yet.
    if (count != m_shownFrame || !m_picture) {
        m_picture = m_frames->currentImage();
        m_shownFrame = count;
    }
    return m_picture;
}

void SketchCameraRenderView::draw(graphics::GraphicsContext& context) const {
    const auto picture = displayedImage();
    if (!picture)
        return;
    context.drawImage(*picture, ui::rectForContentMode(ui::ContentMode::scaleAspectFit,
                                                       picture->size(), bounds()));
}
