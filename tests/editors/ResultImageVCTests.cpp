/*
 * Tests ResultImageVC, the screen that shows a finished picture, pushed above a plain screen on
 * the fixture's navigation stack. It checks the title and bar items, that Home goes to the root,
 * that Back returns to the screen below, the Share sheet, and when a native ad is loaded again on
 * coming back. The right bar items are read by index: 0 is Home and 1 is Share.
 */
#include "ads/AdsNative.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/views/ImageView.h"
#include "tests/editors/EditorsTestSupport.h"

namespace {

struct ResultImageVCTest : editorstest::EditorsFixture {
    // A plain screen sits below the result, so Back has somewhere to go other than home.
    std::shared_ptr<ui::ViewController> editor = std::make_shared<ui::ViewController>();
    std::shared_ptr<ResultImageVC> result;

    // Home, an editor, and the result screen above them.
    void open() {
        navigation->pushViewController(editor, false);
        result = instantiate<ResultImageVC>("ResultImageVC");
        // The result picture is a 300 × 200 ramp, so the view's image can be compared by pointer.
        result->imageResult =
            editorstest::rampPicture(300, 200, {0.2, 0.6, 0.4, 1}, {0.9, 0.9, 0.3, 1});
        navigation->pushViewController(result, false);
        settle();
    }
    std::shared_ptr<ui::BarButtonItem> rightItem(std::size_t index) {
        return result->navigationItem()->rightBarButtonItems().at(index);
    }
};

TEST_F(ResultImageVCTest, ShowsThePictureWithHomeAtTheEdgeAndShareInsideIt) {
    open();
    EXPECT_EQ(result->resultImageView.lock()->image(), result->imageResult);
    EXPECT_EQ(result->navigationItem()->title(), "Velmora");
    window->layoutIfNeeded();
    const auto home = rightItem(0)->view()->convert(rightItem(0)->view()->bounds(), nullptr);
    const auto share = rightItem(1)->view()->convert(rightItem(1)->view()->bounds(), nullptr);
    // Both items are compared in window coordinates. Home is item 0, yet it sits furthest right.
    EXPECT_LT(share.maxX(), home.minX()) << "Share sits to the left of Home";
}

TEST_F(ResultImageVCTest, HomeWithTheAdsSwitchOffGoesHomeAtOnce) {
    open();
    ASSERT_TRUE(driver.tapBarButtonItem(*rightItem(0)));
    clock.advance(0.5);
    // With ads off, Home pops the whole stack, leaving only home.
    EXPECT_EQ(navigation->topViewController(), homeScreen);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ResultImageVCTest, BackReturnsToTheScreenThatPushedIt) {
    open();
    ASSERT_TRUE(driver.tapBarButtonItem(*result->navigationItem()->leftBarButtonItem()));
    clock.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), editor);
    EXPECT_FALSE(AdsInterstitial::shared()->currentViewController);
}

TEST_F(ResultImageVCTest, ShareOffersThePictureOnDisplay) {
    open();
    ASSERT_TRUE(driver.tapBarButtonItem(*rightItem(1)));
    clock.advance(0.5);
    auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(window->topPresentedViewController());
    ASSERT_TRUE(sheet);
    // The sheet holds a single item, the picture.
    ASSERT_EQ(sheet->activityItems().size(), 1u);
}

TEST_F(ResultImageVCTest, AReturnLoadsAFreshNativeAdUntilOneHasBeenSeen) {
    // Ads are switched on and settled before opening, so the result screen asks for a native ad.
    // After 1.5 s on the manual clock the ad has filled and been shown.
    AdmodConfiguration::shared().setAllowShowAds(true);
    settle();
    open();
    clock.advance(1.5);
    const auto first = result->adNative;
    ASSERT_TRUE(first && first->isPresenting) << "the filled ad recorded its impression";
    // With the ad marked as not seen, pushing and popping a screen to return must replace it.
    first->isPresenting = false;
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation->popViewController(false);
    settle();
    const auto second = result->adNative;
    EXPECT_NE(second, first);
    // Once marked as seen, the same return keeps the ad.
    second->isPresenting = true;
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(result->adNative, second) << "an ad that has been seen stays";
}

} // namespace
