//===- tests/editors/EditorsTestSupport.h - The editing screens on a phone ===//
//
// The editing screens on the phone (EditingScreensFixture.h), with the
// navigation bar's titles as launch sets them. The catalogue is a small one of
// the test's own (`useTestCatalogue`) or the bundle's (`useBundleCatalogue`).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdmodConfiguration.h"
#include "ads/AdsInterstitial.h"
#include "ads/AdsNibs.h"
#include "album/CustomPhotoAlbum.h"
#include "editors/EditorScenes.h"
#include "editors/FilterImageVC.h"
#include "editors/PictureFrameVC.h"
#include "editors/ResultImageVC.h"
#include "effects/FilterDataModel.h"
#include "effects/ListSketchRefactor.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/NamedColor.h"
#include "platform/graphics/NamedImage.h"
#include "platform/photos/PermissionPrompt.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/editors/EditingScreensFixture.h"
#include "tests/support/ScopedHome.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace editorstest {

// An opaque picture: a left-to-right ramp from `from` to `to`, `width` x `height`
// pixels at `scale`.
inline graphics::ImagePtr rampPicture(int width, int height, graphics::Color from,
                                      graphics::Color to, double scale = 1) {
    // Each pixel takes four bytes, filled blue, green, red, then a constant 255 in the fourth, the
    // same order pixelAt reads back.
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            // t runs from 0 at the left column to 1 at the right: for width 120, x = 59 gives 59 /
            // 119 ≈ 0.496. A one-column picture keeps t at 0 instead of dividing by zero.
            const double t = width > 1 ? static_cast<double>(x) / (width - 1) : 0;
            // A row-dependent shift is added to red only, between -0.15 and 0.15, so the rows are
            // not all alike: y = 0 adds 0, and y = 31 adds about 0.15.
            const double warm = 0.15 * std::sin(y * 0.05);
            // Each channel is clamped to [0, 1] before scaling, so the shift cannot push a byte
            // past 255 or below 0. The cast truncates, so 0.9 gives 229.
            row[4 * x] = static_cast<std::uint8_t>(
                255 * std::clamp(from.blue + (to.blue - from.blue) * t, 0.0, 1.0));
            row[4 * x + 1] = static_cast<std::uint8_t>(
                255 * std::clamp(from.green + (to.green - from.green) * t, 0.0, 1.0));
            row[4 * x + 2] = static_cast<std::uint8_t>(
                255 * std::clamp(from.red + (to.red - from.red) * t + warm, 0.0, 1.0));
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap), scale);
}

// The picture's pixel at (x, y) as straight BGRA bytes' alpha and colour.
struct Pixel {
    int r, g, b, a;
};
// x and y are expected to lie inside the bitmap. The pointer steps four bytes per pixel, and the
// bytes are read back in rampPicture's order, blue first.
inline Pixel pixelAt(const graphics::Image& image, int x, int y) {
    const std::uint8_t* p = image.bitmap()->row(y) + 4 * x;
    return {p[2], p[1], p[0], p[3]};
}

// These three helpers build the catalogue entries below: step pairs a filter name with its
// properties, ranged gives a float property its slider range, and named gives a string property.
inline FilterData step(std::string name, std::vector<Property> properties) {
    return FilterData{std::move(name), std::move(properties)};
}

inline Property ranged(std::string name, float value, float min, float max) {
    return Property{.propertyName = std::move(name), .valueFloat = value, .min = min, .max = max};
}

inline Property named(std::string name, std::string value) {
    return Property{.propertyName = std::move(name), .valueString = std::move(value)};
}

// Where the tests leave their screenshots for a person to look at.
inline std::filesystem::path screenshotFolder() {
    // EDITORS_SCREENSHOT_DIR is a macro the build has to define.
    return std::filesystem::path(EDITORS_SCREENSHOT_DIR);
}

// Each test gets the test catalogue, the launch bar style and a phone already shown. The catalogue
// and appearance are set before showOnPhone, so whatever it builds finds them in place.
struct EditorsFixture : EditingScreensFixture {
    EditorsFixture() {
        useTestCatalogue();
        // As launch sets the bar's titles.
        auto& appearance = ui::NavigationBarAppearance::shared();
        appearance.titleFont = graphics::Font::named("CabinSketch-Bold", 18);
        appearance.titleColor = graphics::namedColor("App.Grey");
        showOnPhone();
    }
    // The catalogue and the bar appearance both live in shared objects, so they are cleared here
    // or the next test would inherit them.
    ~EditorsFixture() override {
        ListSketchRefactor::shared().filters.reset();
        ui::NavigationBarAppearance::shared() = {};
    }

    // Three filters: a plain one, one with saturation, one with a textured blend.
    static void useTestCatalogue() {
        // These are the start values and ranges the slider tests read back: contrast 1 in [0.5,
        // 2], brightness 0 in [-0.3, 0.3], saturation 1 in [0, 1.5], and a blend mix in [0, 0.8].
        auto contrast = step("ContrastAdjustment", {ranged("contrast", 1, 0.5f, 2)});
        auto brightness = step("BrightnessAdjustment", {ranged("brightness", 0, -0.3f, 0.3f)});
        auto saturation = step("SaturationAdjustment", {ranged("saturation", 1, 0, 1.5f)});
        auto blend = step("DissolveBlend", {ranged("mix", 0, 0, 0.8f),
                                            named("texture_image_name", "texture_cream_paper")});
        // One monochrome step is the default chain of every entry except Original; the two nullopt
        // fields stay empty.
        DefaultFilters mono{std::vector<FilterData>{step("MonochromeFilter", {})}, std::nullopt,
                            std::nullopt};
        // There are four entries with ids 1 to 4, so the strip shows four items and item n holds
        // id n + 1. Original has neither default nor custom filters.
        ListSketchRefactor::shared().filters = std::vector<FilterDataModelPtr>{
            std::make_shared<FilterDataModel>(1, "Original", "thumb_soft_graphite", std::nullopt,
                                              std::nullopt),
            std::make_shared<FilterDataModel>(2, "Plain", "thumb_comic", mono,
                                              std::vector<FilterData>{brightness, contrast}),
            std::make_shared<FilterDataModel>(3, "Saturated", "thumb_pop_toon", mono,
                                              std::vector<FilterData>{brightness, saturation}),
            std::make_shared<FilterDataModel>(4, "Blended", "thumb_pastel_toon", mono,
                                              std::vector<FilterData>{contrast, blend}),
        };
    }

    // This is static, so a test can call it after the constructor to swap the test catalogue for
    // the bundle's.
    static void useBundleCatalogue() { ListSketchRefactor::shared().loadFilters(); }

    template <typename T> std::shared_ptr<T> instantiate(const char* identifier) {
        return ui::Storyboard::named("Main")->instantiate<T>(identifier);
    }

    // Pushes the sketch editor with `photo` and waits until the prepared photo is shown.
    std::shared_ptr<FilterImageVC> openEditor(const graphics::ImagePtr& photo) {
        auto editor = instantiate<FilterImageVC>("FilterImageVC");
        editor->imageSeleted = photo;
        navigation->pushViewController(editor, false);
        // The editor swaps imageSeleted for its prepared copy, so a pointer other than photo marks
        // the end of preparation. A timed-out wait is only reported, and the editor is returned
        // anyway.
        EXPECT_TRUE(waitUntil([&] { return editor->imageSeleted != photo; }))
            << "the editor prepares its photo";
        return editor;
    }

    std::shared_ptr<ui::CollectionView> strip(ui::ViewController& screen) {
        // This gives null when the outlet is missing or is not a CollectionView. tapItem
        // dereferences the result directly, so the screen must have that outlet.
        return std::dynamic_pointer_cast<ui::CollectionView>(screen.outlet("collectionView"));
    }

    // Taps the strip's item (scrolling it into view first) and runs what it queued.
    bool tapItem(ui::ViewController& screen, int item) {
        const bool tapped = tapCell(*strip(screen), item);
        // settle runs whether or not the tap hit, so anything the tap queued has landed before the
        // caller looks. The returned flag says only whether the cell was tapped.
        settle();
        return tapped;
    }

    std::shared_ptr<photos::PhotoLibrary> library() { return photos::PhotoLibrary::shared(); }

    // The pictures in the application's album, oldest first.
    std::vector<photos::Asset> albumAssets() {
        photos::FetchOptions options;
        // Only albums with the fixed title are fetched, and only the first of them is read. With
        // no such album the result is empty.
        options.predicate = photos::Predicate::withFormat("title = %@", {"Velmora"});
        auto albums =
            library()->fetchAssetCollections(photos::AssetCollectionType::album,
                                             photos::AssetCollectionSubtype::albumRegular, options);
        std::vector<photos::Asset> assets;
        if (auto album = albums.firstObject()) {
            auto found = library()->fetchAssets(*album);
            for (std::size_t i = 0; i < found.count(); ++i)
                assets.push_back(found.objectAtIndex(i));
        }
        return assets;
    }

    void screenshot(const std::string& name) {
        // create_directories does nothing if the folder already exists. On failure, ASSERT_TRUE
        // ends only this method, not the calling test.
        std::filesystem::create_directories(screenshotFolder());
        ASSERT_TRUE(driver.saveScreenshot(screenshotFolder() / (name + ".png")));
    }
};

} // namespace editorstest
