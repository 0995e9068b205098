//===- platform/filters/RenderView.cpp - Where a live chain's frames end up -===//

#include "platform/filters/RenderView.h"

#include "platform/filters/PictureOutput.h"

namespace filters {

void RenderView::newFrame(const Frame& frame, int) {
    FrameHandler handler;
    {
        std::lock_guard lock(m_mutex);
        // Materialising under the lock keeps m_pool and m_current consistent. On failure the frame
        // is dropped and the count stays the same.
        auto pixels = frame.materialized(m_pool);
        if (!pixels)
            return;
        m_current = std::move(pixels);
        ++m_frameCount;
        handler = m_handler;
    }
    // The handler is called outside the lock, so it can call currentImage or frameCount without
    // deadlocking.
    if (handler)
        handler();
}

graphics::ImagePtr RenderView::currentImage() const {
    const auto pixels = currentFramebuffer();
    return pixels ? imageFromFrame(Frame(pixels)) : nullptr;
}

std::shared_ptr<const Framebuffer> RenderView::currentFramebuffer() const {
    std::lock_guard lock(m_mutex);
    // The copied shared pointer keeps these pixels alive after the next frame replaces m_current.
    return m_current;
}

std::uint64_t RenderView::frameCount() const {
    std::lock_guard lock(m_mutex);
    return m_frameCount;
}

void RenderView::setFrameHandler(FrameHandler handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

} // namespace filters
