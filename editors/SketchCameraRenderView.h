//===- editors/SketchCameraRenderView.h - The live preview on screen --------===//
//
// The view the sketch camera's chain ends in: `frames()` is the filter
// framework's render view that chains connect to, and the view draws its
// latest frame whole (aspect-fit, on black: a capture saves all of it) whenever
// the window draws (a new picture is made only when a new frame has arrived).
// Subviews, such as the blur that masks a filter change, are drawn over the frame.
//
// Frames arrive on the camera's thread, and a window draws only after a turn of
// the main run loop that did some work: each frame that arrives while none is
// pending asks the main queue for a turn, so the window shows the first frame
// and every later one whenever it comes (and a screen with nothing else moving
// never keeps a black viewfinder).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/RenderView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class SketchCameraRenderView final : public ui::View {
public:
    SketchCameraRenderView();

    const std::shared_ptr<filters::RenderView>& frames() const { return m_frames; }
    // The picture the view shows now; null before the first frame.
    graphics::ImagePtr displayedImage() const;

    void draw(graphics::GraphicsContext& context) const override;

private:
    std::shared_ptr<filters::RenderView> m_frames = std::make_shared<filters::RenderView>();
    // Set while a turn of the main queue asked for a frame has not run yet.
    std::shared_ptr<std::atomic<bool>> m_turnPending = std::make_shared<std::atomic<bool>>(false);
    mutable std::mutex m_mutex;
    mutable std::uint64_t m_shownFrame = 0;
    mutable graphics::ImagePtr m_picture;
};
