//===- platform/filters/RenderView.h - Where a live chain's frames end up ---===//
//
// The sink of a live chain. For now it keeps the latest frame it received and
// counts frames; the view toolkit draws `currentImage()` when it shows one.
// Frames arrive on the producer's thread (the camera's); the frame handler is
// called there after each frame, so a view can schedule a redraw.
//
// A render view reuses its framebuffers: a running chain does not allocate per
// frame here.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Pipeline.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace filters {

class RenderView final : public ImageConsumer {
public:
    using FrameHandler = std::function<void()>;

    int maximumInputs() const override { return 1; }
    void newFrame(const Frame& frame, int input) override;

    // The latest frame as a new picture; null before the first frame.
    graphics::ImagePtr currentImage() const;
    // The pixels of the latest frame; null before the first frame.
    std::shared_ptr<const Framebuffer> currentFramebuffer() const;
    std::uint64_t frameCount() const;

    void setFrameHandler(FrameHandler handler);

private:
    mutable std::mutex m_mutex;
    FramebufferPool m_pool;
    std::shared_ptr<const Framebuffer> m_current;
    std::uint64_t m_frameCount = 0;
    FrameHandler m_handler;
};

} // namespace filters
