/*
 * Checks the shared progress overlay against a window holding one tappable button. Showing puts
 * the overlay on top of the key window, where it takes every touch. Dismissing fades it out over
 * fadeDuration on the fixture's manual clock and only then removes it. Repeated shows or dismisses
 * leave at most one overlay, and a show with no key window does nothing. Because the overlay is
 * global state, each fixture teardown dismisses it and runs out the fade, so the next test starts
 * with no overlay.
 */
#include "platform/components/progress/ProgressHUD.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/components/ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace {

using components::ProgressHUD;

// A screen with one button, to see whether taps get through the overlay.
struct ProgressHUDTest : componenttest::WindowFixture {
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::ButtonType::system);
    int taps = 0;

    ProgressHUDTest() {
        screen->view()->setBackgroundColor(graphics::Color::white());
        button->setTitle("Tap me");
        // The frame's center is (145 + 100/2, 600 + 44/2) = (195, 622), which is the point every
        // tapAt below aims at.
        button->setFrame(graphics::Rect::make(145, 600, 100, 44));
        button->addAction(ui::touchUpInside, [this](ui::Control&, const ui::Event*) { ++taps; });
        screen->view()->addSubview(button);
        show(screen);
    }
    ~ProgressHUDTest() override {
        // This runs even after a test has already dismissed, so it relies on a dismiss being
        // harmless when nothing is up.
        ProgressHUD::dismiss();
        clock.advance(ProgressHUD::fadeDuration);
    }
};

TEST_F(ProgressHUDTest, ShowsOverTheKeyWindowAndTakesTheTouches) {
    ProgressHUD::show();
    const auto overlay = ProgressHUD::overlayView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->window(), window);
    // Being the last subview puts the overlay above the screen, so it gets the touches first.
    EXPECT_EQ(window->subviews().back(), overlay);
    EXPECT_TRUE(ProgressHUD::isVisible());
    clock.advance(ProgressHUD::fadeDuration);
    EXPECT_DOUBLE_EQ(overlay->presentationAlpha(), 1);

    // The tap hits the button's center, but with the overlay in front it never reaches the button.
    driver.tapAt({195, 622});
    EXPECT_EQ(taps, 0);

    ProgressHUD::dismiss();
    EXPECT_FALSE(ProgressHUD::isVisible());
    // isVisible turns false at once, while the view itself stays until the fade-out ends.
    EXPECT_NE(ProgressHUD::overlayView(), nullptr) << "still fading out";
    clock.advance(ProgressHUD::fadeDuration);
    EXPECT_EQ(ProgressHUD::overlayView(), nullptr);
    driver.tapAt({195, 622});
    // Once the overlay is gone, the same tap reaches the button.
    EXPECT_EQ(taps, 1);
}

TEST_F(ProgressHUDTest, DimsTheScreenWithBlackAtFortyPercent) {
    ProgressHUD::show("Saving");
    clock.advance(ProgressHUD::fadeDuration);
    const auto shot = driver.screenshot();
    ASSERT_NE(shot, nullptr);
    // Screenshots are in pixels, so point coordinates are multiplied by the scale before sampling.
    const double scale = shot->scale();
    // White under black at 40% reads 153; the panel in the middle stays white.
    const auto corner = componenttest::pixelAt(*shot, int(10 * scale), int(200 * scale));
    EXPECT_NEAR(corner.r, 153, 2);
    const auto panel = componenttest::pixelAt(*shot, int(150 * scale), int(380 * scale));
    EXPECT_EQ(panel.r, 255);
    snap("components-progress-hud");
}

TEST_F(ProgressHUDTest, ShowingTwiceKeepsOneOverlayAndDismissingTwiceIsHarmless) {
    ProgressHUD::show();
    ProgressHUD::show();
    clock.advance(ProgressHUD::fadeDuration);
    int overlays = 0;
    for (const auto& view : window->subviews())
        overlays += view->accessibilityIdentifier() == "ProgressHUD";
    EXPECT_EQ(overlays, 1);

    ProgressHUD::dismiss();
    ProgressHUD::dismiss();
    clock.advance(ProgressHUD::fadeDuration);
    EXPECT_EQ(ProgressHUD::overlayView(), nullptr);
}

TEST_F(ProgressHUDTest, AShowDuringTheFadeOutKeepsTheOverlayUp) {
    ProgressHUD::show();
    clock.advance(ProgressHUD::fadeDuration);
    ProgressHUD::dismiss();
    // Halfway through the fade-out, a new show must cancel the removal and fade back to full
    // opacity.
    clock.advance(ProgressHUD::fadeDuration / 2);
    ProgressHUD::show();
    clock.advance(ProgressHUD::fadeDuration);
    const auto overlay = ProgressHUD::overlayView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_DOUBLE_EQ(overlay->presentationAlpha(), 1);
}

TEST_F(ProgressHUDTest, DismissingWhatWasNeverShownChangesNothing) {
    ProgressHUD::dismiss();
    clock.advance(ProgressHUD::fadeDuration);
    EXPECT_EQ(ProgressHUD::overlayView(), nullptr);
    driver.tapAt({195, 622});
    // The tap lands on the button, which shows that no leftover overlay blocks it.
    EXPECT_EQ(taps, 1);
}

// This is a plain TEST without the window fixture, so no key window exists.
TEST(ProgressHUDWithoutWindow, ShowDoesNothingWithoutAKeyWindow) {
    ASSERT_EQ(ui::Window::keyWindow(), nullptr);
    ProgressHUD::show();
    EXPECT_EQ(ProgressHUD::overlayView(), nullptr);
    EXPECT_FALSE(ProgressHUD::isVisible());
}

} // namespace
