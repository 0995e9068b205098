// The preview gets drawn: frames come on the camera's thread, and a window draws
// only after a turn of the main run loop that did some work.
#include "editors/SketchCameraRenderView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/filters/Framebuffer.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Sends a number of 8 × 6 frames from a separate thread, as the camera does. Joining the thread
// makes sure every frame has arrived before the test turns the main loop.
void deliverFrames(SketchCameraRenderView& view, int count) {
    const filters::Frame frame(filters::Framebuffer::make(8, 6));
    std::thread camera([&] {
        for (int i = 0; i < count; ++i)
            view.frames()->newFrame(frame, 0);
    });
    camera.join();
}

TEST(SketchCameraRenderViewTest, FramesFromTheCameraThreadAskTheMainLoopForATurn) {
    auto& loop = dispatch::RunLoop::main();
    // Drains work left by earlier tests, so runOnce answers only for this view.
    loop.runUntilIdle();
    const auto view = std::make_shared<SketchCameraRenderView>();
    EXPECT_FALSE(loop.runOnce()) << "no frame yet: nothing to draw";

    deliverFrames(*view, 1);
    EXPECT_TRUE(loop.runOnce()) << "the first frame, after the screen last drew";
    EXPECT_NE(view->displayedImage(), nullptr);

    deliverFrames(*view, 3);
    // Three frames that arrive before any turn are drawn in one turn, and the next turn finds
    // nothing to do.
    EXPECT_TRUE(loop.runOnce()) << "frames arriving together";
    EXPECT_FALSE(loop.runOnce()) << "frames arriving together share one turn";

    deliverFrames(*view, 1);
    EXPECT_TRUE(loop.runOnce()) << "a frame after that turn asks for another";
}

TEST(SketchCameraRenderViewTest, FramesMayOutliveTheView) {
    auto& loop = dispatch::RunLoop::main();
    std::shared_ptr<filters::RenderView> frames;
    {
        const auto view = std::make_shared<SketchCameraRenderView>();
        // Only the frames object is kept once the block ends, so the view is gone before the frame
        // arrives.
        frames = view->frames();
    }
    frames->newFrame(filters::Frame(filters::Framebuffer::make(8, 6)), 0);
    loop.runUntilIdle();
    // The frame is still counted, and running the loop must not need the view.
    EXPECT_EQ(frames->frameCount(), 1u);
}

} // namespace
