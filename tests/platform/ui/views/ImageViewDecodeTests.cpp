// An image view that leaves decoding to workers: drawing never decodes, the
// picture shows from the turn after its pixels arrive, and answers that come too
// late for the view are dropped.
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DecodedBitmapCache.h"
#include "platform/graphics/Image.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"

#include <array>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

namespace {

// A lazily backed 400 x 300 picture of one colour that counts its decodes and
// whether any ran on the main thread.
struct CountedPicture {
    // Atomic because decodes run on worker threads while the test reads the counts on the main
    // thread.
    std::atomic<int> decodes{0};
    std::atomic<int> onMainThread{0};
    bool fails = false;
    std::uint8_t red = 255;
    // When set, decoding waits for it.
    std::shared_future<void> gate;

    graphics::ImagePtr image() {
        // The closure captures this, so each picture must outlive every decode it starts; here
        // each one lives until its test ends.
        return graphics::Image::lazilyBacked({400, 300}, [this](std::optional<graphics::Size> at) {
            ++decodes;
            onMainThread += dispatch::isMainThread();
            if (gate.valid())
                gate.wait();
            // An empty pointer is how a failed decode is reported.
            if (fails)
                return std::shared_ptr<const graphics::Bitmap>();
            // at is the size asked for; when it is absent the full 400 by 300 is made.
            const auto size = at.value_or(graphics::Size{400, 300});
            auto bitmap =
                graphics::Bitmap::make(static_cast<int>(size.width), static_cast<int>(size.height),
                                       graphics::AlphaInfo::noneSkipFirst);
            for (int y = 0; y < bitmap->height(); ++y)
                for (int x = 0; x < bitmap->width(); ++x) {
                    std::uint8_t* p = bitmap->row(y) + 4 * x;
                    p[0] = 0;
                    p[1] = 0;
                    // Byte 2 carries red, in the blue, green, red, alpha order that middle() reads
                    // back; red set to 0 makes the picture black.
                    p[2] = red;
                    p[3] = 255;
                }
            return std::shared_ptr<const graphics::Bitmap>(std::move(bitmap));
        });
    }
};

class ImageViewDecodeTest : public ::testing::Test {
protected:
    ImageViewDecodeTest() {
        // The shared cache is emptied first so that no test finds pixels a previous test decoded.
        graphics::DecodedBitmapCache::shared().removeAll();
        root->setBackgroundColor(graphics::Color::white());
        view->setFrame(graphics::Rect::make(0, 0, 40, 30));
        // Every test starts with off-main decoding on; a test that needs it off switches it off
        // itself.
        view->setDecodesOffMainThread(true);
        root->addSubview(view);
    }

    // The red of the picture's middle as drawn at scale 2 (white ground: 255).
    std::array<std::uint8_t, 3> middle() {
        // At scale 2 the 40 by 30 root is 80 by 60 pixels, so row 30, column 40 is its middle; the
        // bytes are returned red first.
        const auto shot = ui::Renderer::snapshot(*root, 2);
        const std::uint8_t* p = shot->bitmap()->row(30) + 4 * 40;
        return {p[2], p[1], p[0]};
    }
    void waitForPixels() {
        // Turns the main run loop, where worker answers are delivered, until the view stops
        // waiting or the limit of 30 passes.
        EXPECT_TRUE(
            dispatch::RunLoop::main().runUntil([&] { return !view->isWaitingForPixels(); }, 30));
    }

    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(graphics::Rect::make(0, 0, 40, 30));
    std::shared_ptr<ui::ImageView> view = std::make_shared<ui::ImageView>();
    CountedPicture picture;
};

TEST_F(ImageViewDecodeTest, DrawingAsksAWorkerAndShowsThePixelsOnceTheyArrive) {
    std::promise<void> decodeMayFinish;
    picture.gate = decodeMayFinish.get_future().share();
    view->setImage(picture.image());
    // The gate holds the worker, so this first draw can only show the ground.
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 255, 255})) << "the ground, not pixels";
    EXPECT_TRUE(view->isWaitingForPixels());
    EXPECT_EQ(ui::ImageView::decodesUnderWay(), 1);
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(ui::ImageView::decodesUnderWay(), 1) << "a redraw meanwhile asks nothing more";
    // Releasing the gate lets the single decode finish; its answer is applied on the main loop.
    decodeMayFinish.set_value();
    waitForPixels();
    EXPECT_EQ(ui::ImageView::decodesUnderWay(), 0);
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(picture.decodes, 1);
    EXPECT_EQ(picture.onMainThread, 0);
}

TEST_F(ImageViewDecodeTest, PixelsAlreadyDecodedAreDrawnAtOnce) {
    const auto image = picture.image();
    // Decoding ahead at 80 by 60, the view's size at scale 2, leaves pixels that the first draw
    // uses directly, so no worker is asked.
    ASSERT_TRUE(image->bitmapForDisplay({80, 60}));
    view->setImage(image);
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_FALSE(view->isWaitingForPixels());
    EXPECT_EQ(ui::ImageView::decodesUnderWay(), 0);
}

TEST_F(ImageViewDecodeTest, APictureThatCannotBeMadeShowsNothingAndIsNotAskedForAgain) {
    picture.fails = true;
    view->setImage(picture.image());
    // This draw starts the failing decode; once the answer arrives, a later draw must not ask for
    // it again.
    middle();
    waitForPixels();
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 255, 255}));
    EXPECT_FALSE(view->isWaitingForPixels());
    EXPECT_EQ(picture.decodes, 1);
}

TEST_F(ImageViewDecodeTest, AnAnswerForAPictureTheViewNoLongerShowsIsNeverDrawn) {
    view->setImage(picture.image());
    middle();
    CountedPicture blue;
    blue.red = 0;
    // Swapping pictures after the first draw leaves the old decode running; the new picture is
    // asked for only when it is next drawn.
    view->setImage(blue.image());
    EXPECT_FALSE(view->isWaitingForPixels()) << "the new picture was not drawn yet";
    EXPECT_TRUE(dispatch::RunLoop::main().runUntil(
        [] { return ui::ImageView::decodesUnderWay() == 0; }, 30));
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 255, 255}))
        << "the first picture's pixels are not the second's";
    waitForPixels();
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST_F(ImageViewDecodeTest, WithoutTheSwitchDrawingDecodesAtOnce) {
    view->setDecodesOffMainThread(false);
    view->setImage(picture.image());
    EXPECT_EQ(middle(), (std::array<std::uint8_t, 3>{255, 0, 0}));
    // With the switch off, the decode runs inside the snapshot on the main thread.
    EXPECT_EQ(picture.onMainThread, 1);
}

TEST_F(ImageViewDecodeTest, AViewWithNoRoomDecodesNothing) {
    view->setDecodesOffMainThread(false);
    // With zero width there is nothing to draw into, so no decode starts, even a synchronous one.
    view->setFrame(graphics::Rect::make(0, 0, 0, 30));
    view->setImage(picture.image());
    middle();
    EXPECT_EQ(picture.decodes, 0);
}

} // namespace
