// The style editor on a real photograph, in screenshots for a person to judge:
// the overlay of a run and the alert of a run without a connection, the first style, a painting
// style picked from the strip with a stronger saturation, and the half-blend with the photo.
#include "platform/graphics/ImageDecoder.h"
#include "tests/editors/ArtCartoonTestSupport.h"

namespace {

struct ArtCartoonJourneyTest : artcartoontest::ArtCartoonFixture {
    void screenshot(const std::string& name) {
        const auto folder = std::filesystem::path(EDITORS_SCREENSHOT_DIR);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(driver.saveScreenshot(folder / (name + ".png")));
    }
};

TEST_F(ArtCartoonJourneyTest, FirstStyleThenMuseSaturatedThenHalfBlended) {
    const auto photo = graphics::decodeImageFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                 "samples" / "coffee.png");
    if (!photo.ok())
        GTEST_SKIP() << "the sample photographs are not unpacked (scripts/fetch-samples)";
    // No connection for the first run: it ends with its alert, over the photo.
    net::NetworkMonitor::setAnswerForTesting(
        net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::none});
    auto editor = openEditor(photo.value());
    clock.advance(components::ProgressHUD::fadeDuration);
    screenshot("artcartoon-1-running");
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    clock.advance(ui::defaultTransitionDuration);
    screenshot("artcartoon-1-no-connection");
    ASSERT_TRUE(driver.chooseAction("OK"));
    clock.advance(ui::defaultTransitionDuration);
    net::NetworkMonitor::setAnswerForTesting(
        net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::wifi});

    ASSERT_TRUE(tapStyle(*editor, 0));
    ASSERT_TRUE(waitForRun(*editor));
    screenshot("artcartoon-2-first-style");

    ASSERT_TRUE(tapStyle(*editor, 16));
    ASSERT_TRUE(waitForRun(*editor));
    ASSERT_TRUE(driver.tap(*editor->ScreenOptionButton.lock()));
    settle();
    screenshot("artcartoon-3-muse-saturated");

    ASSERT_TRUE(driver.dragSlider(*editor->blendSlider.lock(), 0.5));
    settle();
    screenshot("artcartoon-4-half-blend");
}

} // namespace
