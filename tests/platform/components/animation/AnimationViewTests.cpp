/*
 * Tests loading the bundled tune icon as a Lottie animation, the capacity-limited cache that
 * shares parsed animations, and AnimationView playback on the manual clock. Playback is checked by
 * rendering the view at scale 1 and sampling where the first knob's white face should be for a
 * given frame. Loading reports failures by kind, and a view whose animation fails to load ends any
 * play at once. The last test composes a screen with a large view and a small one inside a
 * thumbnail strip and saves a screenshot.
 */
#include "platform/components/animation/AnimationView.h"
#include "platform/components/animation/LottieAnimation.h"
#include "platform/components/animation/LottieAnimationCache.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/components/ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace {

using components::AnimationView;
using components::LottieAnimation;
using components::LottieAnimationCache;
using components::LottieLoopMode;

constexpr const char* icon = "TuneAnimatedIcon";

// The first knob rides the top line (y 28 of 96) from x 36 at frame 0 to x 62
// at frame 30 and back by frame 60: its white face tells where it is.
bool whiteAt(const graphics::Image& image, double x, double y) {
    // The threshold applies to all four channels, so only an opaque, near-white pixel counts; a
    // half-transparent white would fail on alpha.
    const auto p = componenttest::pixelAt(image, int(x), int(y));
    return p.r > 230 && p.g > 230 && p.b > 230 && p.a > 230;
}

TEST(LottieAnimationTest, TheBundlesTuneIconLoads) {
    auto loaded = LottieAnimation::named(icon);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    const auto& animation = *loaded.value();
    // 60 frames at 30 per second last 2 seconds, and because frames count from 0 the end frame is
    // 59.
    EXPECT_DOUBLE_EQ(animation.frameRate(), 30);
    EXPECT_EQ(animation.frameCount(), 60u);
    EXPECT_DOUBLE_EQ(animation.endFrame(), 59);
    EXPECT_DOUBLE_EQ(animation.duration(), 2);
    EXPECT_EQ(animation.size(), (graphics::Size{96, 96}));
}

// Empty text is refused as empty. Truncated JSON and valid JSON without animation fields are both
// refused as corrupt, and an unknown name as notFound.
TEST(LottieAnimationTest, BadFilesAreRefusedWithTheirReason) {
    const struct {
        const char* name;
        std::string json;
        foundation::ErrorKind kind;
    } cases[] = {{"empty text", "", foundation::ErrorKind::empty},
                 {"not JSON", "{\"v\":\"5.7\", \"layers\": [", foundation::ErrorKind::corrupt},
                 {"JSON, not an animation", "{\"hello\": 1}", foundation::ErrorKind::corrupt}};
    for (const auto& c : cases) {
        const auto loaded = LottieAnimation::fromJSON(c.json, c.name);
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error().kind, c.kind) << c.name;
    }
    const auto missing = LottieAnimation::named("NoSuchAnimation");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, foundation::ErrorKind::notFound);
}

TEST(LottieAnimationCacheTest, SharesOneParseAndLetsTheOldestGo) {
    // With room for two: the icon is added, then "b", filling the cache. The icon lookup makes it
    // the most recently used, so adding "c" evicts "b", leaving the icon and "c".
    LottieAnimationCache cache(2);
    const auto first = LottieAnimation::named(icon, &cache);
    ASSERT_TRUE(first.ok());
    // A second load through the same cache returns the same pointer, so the file is parsed once.
    EXPECT_EQ(LottieAnimation::named(icon, &cache).value(), first.value());
    EXPECT_EQ(cache.count(), 1u);

    cache.setAnimation(first.value(), "b");
    cache.animation(icon); // used most recently now
    cache.setAnimation(first.value(), "c");
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_NE(cache.animation(icon), nullptr);
    EXPECT_EQ(cache.animation("b"), nullptr);
    cache.clearCache();
    EXPECT_EQ(cache.count(), 0u);
}

TEST(LottieAnimationCacheTest, ViewsOfOneNameShareTheSharedCachesParse) {
    // Views created without a cache go through the shared one, so both hold the same parse.
    AnimationView a(icon), b(icon);
    ASSERT_NE(a.animation(), nullptr);
    EXPECT_EQ(a.animation(), b.animation());
    EXPECT_EQ(LottieAnimationCache::shared().animation(icon), a.animation());
}

struct AnimationViewTest : componenttest::WindowFixture {
    std::shared_ptr<AnimationView> view = std::make_shared<AnimationView>(icon);

    // The 96 x 96 frame matches the animation's size, so frame pixels map one to one at scale 1.
    AnimationViewTest() { view->setFrame(graphics::Rect::make(0, 0, 96, 96)); }
    graphics::ImagePtr picture() { return ui::Renderer::snapshot(*view, 1); }
};

TEST_F(AnimationViewTest, PlaysOnceOnTheClockAndStopsOnTheLastFrame) {
    int completions = 0;
    bool finished = false;
    view->play([&](bool done) {
        ++completions;
        finished = done;
    });
    EXPECT_TRUE(view->isAnimationPlaying());
    EXPECT_TRUE(whiteAt(*picture(), 36, 28));
    // One second at 30 frames per second reaches frame 30, where the knob has moved to x 62.
    clock.advance(1.0);
    EXPECT_NEAR(view->currentFrame(), 30, 0.01);
    EXPECT_TRUE(whiteAt(*picture(), 62, 28));
    EXPECT_FALSE(whiteAt(*picture(), 36, 28));
    // At 2 s the single play is over: one completion with true, resting on end frame 59, which
    // further time does not change.
    clock.advance(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(view->isAnimationPlaying());
    EXPECT_DOUBLE_EQ(view->currentFrame(), 59);
    clock.advance(5.0);
    EXPECT_DOUBLE_EQ(view->currentFrame(), 59);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationViewTest, LoopsUntilStopped) {
    bool finished = true;
    view->setLoopMode(LottieLoopMode::loop);
    view->play([&](bool done) { finished = done; });
    // 2.5 s is 75 frames; looping over 60 gives 75 - 60 = 15.
    clock.advance(2.5);
    EXPECT_TRUE(view->isAnimationPlaying());
    EXPECT_NEAR(view->currentFrame(), 15, 0.01);
    // Stopping a loop reports the play as unfinished and returns to frame 0.
    view->stop();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(view->isAnimationPlaying());
    EXPECT_DOUBLE_EQ(view->currentFrame(), 0);
}

TEST_F(AnimationViewTest, ShowsAChosenFrameAndEndsAPlayEarly) {
    int completions = 0;
    bool finished = true;
    view->play([&](bool done) {
        ++completions;
        finished = done;
    });
    // Choosing a frame ends the running play at once with false, and the clock no longer moves it.
    view->setCurrentFrame(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(whiteAt(*picture(), 62, 28));
    clock.advance(3);
    EXPECT_DOUBLE_EQ(view->currentFrame(), 30);
    EXPECT_EQ(completions, 1);
    // A frame past the end is clamped to 59.
    view->setCurrentFrame(500);
    EXPECT_DOUBLE_EQ(view->currentFrame(), 59);
}

TEST_F(AnimationViewTest, FitsItsContentMode) {
    // In a 192 x 96 frame, aspect-fit centres the 96 x 96 picture at x 48, so the knob's face sits
    // near 48 + 36 = 84 and x 72 is outside it.
    view->setFrame(graphics::Rect::make(0, 0, 192, 96));
    view->setCurrentFrame(0);
    // Aspect-fit: 96 x 96 in the middle, the knob's face about 48 + 36.
    EXPECT_TRUE(whiteAt(*picture(), 48 + 36, 28));
    EXPECT_FALSE(whiteAt(*picture(), 72, 28));
    // Stretched twice as wide: the face about 72, twice as wide.
    view->setContentMode(ui::ContentMode::scaleToFill);
    EXPECT_TRUE(whiteAt(*picture(), 72, 28));
    EXPECT_FALSE(whiteAt(*picture(), 100, 28));
}

TEST_F(AnimationViewTest, AMissingAnimationDrawsNothingAndPlayEndsAtOnce) {
    AnimationView missing("NoSuchAnimation");
    EXPECT_TRUE(missing.loadError().has_value());
    bool called = false, finished = true;
    // With no animation loaded, play calls its completion immediately, with false.
    missing.play([&](bool done) {
        called = true;
        finished = done;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(finished);
}

// A big looping view and a 35 x 35 one inside a translucent, bordered overlay in the third
// thumbnail, photographed half a second in. The only check is that the screenshot saves.
TEST_F(AnimationViewTest, LooksRightInAStripOfThumbnails) {
    auto screen = std::make_shared<ui::ViewController>();
    screen->view()->setBackgroundColor(graphics::Color::white());
    auto big = std::make_shared<AnimationView>(icon);
    big->setFrame(graphics::Rect::make(95, 200, 200, 200));
    big->setLoopMode(LottieLoopMode::loop);
    screen->view()->addSubview(big);
    for (int i = 0; i < 5; ++i) {
        auto cell = std::make_shared<ui::View>(graphics::Rect::make(16 + i * 73, 700, 70, 70));
        cell->setBackgroundColor(graphics::Color::grey(0.75 - 0.08 * i));
        if (i == 2) {
            auto overlay = std::make_shared<ui::View>(graphics::Rect::make(0, 0, 70, 70));
            overlay->setBackgroundColor(graphics::Color::white().withAlpha(0.6));
            overlay->layer().setBorderWidth(2);
            overlay->layer().setBorderColor(graphics::Color::black());
            auto tune = std::make_shared<AnimationView>(icon);
            tune->setFrame(graphics::Rect::make(17.5, 17.5, 35, 35));
            overlay->addSubview(tune);
            cell->addSubview(overlay);
            tune->play();
        }
        screen->view()->addSubview(cell);
    }
    show(screen);
    big->play();
    clock.advance(0.5);
    snap("components-animation-view");
}

} // namespace
