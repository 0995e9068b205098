// A person's way through the editing screens, screen by screen, with a
// screenshot of each step left in the build folder.
#include "ads/AdsNative.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/ImageView.h"
#include "tests/editors/EditorsTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {

// Walks a photo through the editing screens, saving a screenshot after each step.
struct EditorJourney : editorstest::EditorsFixture {
    EditorJourney() {
        useBundleCatalogue();
        // Native ads answer; every interstitial unit fails, so leaving shows none.
        for (auto unit : {AdsInterstitial::Unit::id_1, AdsInterstitial::Unit::id_2,
                          AdsInterstitial::Unit::id_3})
            ads->script(adstest::unit(unit), foundation::Error{"no fill"});
        // Ads are on, so the result screen can show its native ad; settle() runs what the main
        // queue holds.
        AdmodConfiguration::shared().setAllowShowAds(true);
        settle();
    }

    static graphics::ImagePtr photo() {
        // Decodes the sample photo, or returns null if that fails, which the first test asserts
        // against.
        auto decoded = graphics::decodeImageFile(testsupport::samplePhoto("chelsea.png"));
        return decoded ? decoded.value() : nullptr;
    }
};

TEST_F(EditorJourney, FilterSliderSaveResultHome) {
    const auto picture = photo();
    ASSERT_TRUE(picture);
    auto editor = openEditor(picture);
    clock.advance(0.5);
    screenshot("1-editor-opened");

    ASSERT_TRUE(tapItem(*editor, 2));
    // The extra 0.1 seconds let the fade end before the filtered image is read.
    clock.advance(FilterImageVC::boardFadeDuration + 0.1);
    const auto filtered = editor->filteredImageView.lock()->image();
    EXPECT_NE(filtered, editor->imageSeleted);
    screenshot("2-editor-filtered");

    // A second tap on the same item, after which the contrast slider is dragged.
    ASSERT_TRUE(tapItem(*editor, 2));
    clock.advance(FilterImageVC::boardFadeDuration);
    auto contrast = std::dynamic_pointer_cast<ui::Slider>(editor->outlet("contrastSlider"));
    // Drags to 80% of the range, min + 0.8 × (max − min); for a range of 0 to 2 that would be 1.6.
    ASSERT_TRUE(driver.dragSlider(*contrast,
                                  contrast->minimumValue() +
                                      0.8 * (contrast->maximumValue() - contrast->minimumValue())));
    settle();
    EXPECT_NE(editor->filteredImageView.lock()->image(), filtered);
    clock.advance(2);
    screenshot("3-editor-adjusted");

    ASSERT_TRUE(driver.tapBarButtonItem(*editor->navigationItem()->rightBarButtonItem()));
    // After the save delay the HUD is up, and the save itself runs in real time.
    clock.advance(FilterImageVC::saveDelay);
    EXPECT_TRUE(components::ProgressHUD::isVisible());
    ASSERT_TRUE(waitUntil([&] {
        return std::dynamic_pointer_cast<ResultImageVC>(navigation->topViewController()) != nullptr;
    }));
    // 1.5 seconds let the push transition and what follows it finish.
    clock.advance(1.5);
    auto result = std::dynamic_pointer_cast<ResultImageVC>(navigation->topViewController());
    EXPECT_EQ(result->resultImageView.lock()->image(), editor->filteredImageView.lock()->image());
    // The native ad view is filled, since ads are on and only the interstitial units fail.
    EXPECT_TRUE(result->adNative && result->adNative->nativeAdView);
    screenshot("4-result");

    const auto assets = albumAssets();
    ASSERT_EQ(assets.size(), 1u);
    // The album's one asset keeps the photo's size.
    EXPECT_EQ(assets[0].pixelWidth(), static_cast<int>(picture->size().width));
    EXPECT_EQ(assets[0].pixelHeight(), static_cast<int>(picture->size().height));

    // Index 0 of the result screen's right items leads home.
    auto homeItem = result->navigationItem()->rightBarButtonItems().at(0);
    ASSERT_TRUE(driver.tapBarButtonItem(*homeItem));
    clock.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), homeScreen);
    screenshot("5-home");
}

TEST_F(EditorJourney, FilterAddFrameSaveResultShareHome) {
    auto editor = openEditor(photo());
    ASSERT_TRUE(tapItem(*editor, 4));
    clock.advance(FilterImageVC::boardFadeDuration);
    const auto edited = editor->filteredImageView.lock()->image();

    // Index 1 of the editor's right items opens the frame screen.
    ASSERT_TRUE(driver.tapBarButtonItem(*editor->navigationItem()->rightBarButtonItems().at(1)));
    clock.advance(0.5);
    auto frames = std::dynamic_pointer_cast<PictureFrameVC>(navigation->topViewController());
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->editImageView.lock()->image(), edited);
    ASSERT_TRUE(tapItem(*frames, 1));
    clock.advance(0.5);
    screenshot("6-frame-chosen");

    ASSERT_TRUE(driver.tapBarButtonItem(*frames->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(waitUntil([&] {
        return std::dynamic_pointer_cast<ResultImageVC>(navigation->topViewController()) != nullptr;
    }));
    clock.advance(1.5);
    auto result = std::dynamic_pointer_cast<ResultImageVC>(navigation->topViewController());
    // The framed result is 1080×1350, and the album asset is 1080 wide too.
    EXPECT_EQ(result->imageResult->pixelSize(), (graphics::Size{1080, 1350}));
    screenshot("7-framed-result");
    ASSERT_EQ(albumAssets().size(), 1u);
    EXPECT_EQ(albumAssets()[0].pixelWidth(), 1080);

    ASSERT_TRUE(driver.tapBarButtonItem(*result->navigationItem()->rightBarButtonItems().at(1)));
    clock.advance(0.5);
    // Index 1 presents the share sheet, which is dismissed before going home.
    EXPECT_TRUE(window->topPresentedViewController()) << "the share sheet";
    screenshot("8-share-sheet");
    window->topPresentedViewController()->dismiss(false);
    settle();

    ASSERT_TRUE(driver.tapBarButtonItem(*result->navigationItem()->rightBarButtonItems().at(0)));
    clock.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), homeScreen);
}

} // namespace
