// The sketch editor saves its look run on the photo itself: the saved picture has
// the photo's size and detail, and, brought down to the preview's size, looks like
// the preview.
#include "common/ImageHelpers.h"
#include "effects/FilterImageViewModel.h"
#include "effects/FullResolutionLook.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/views/ImageView.h"
#include "tests/editors/EditorsTestSupport.h"

#include <cmath>
#include <cstring>

namespace {

using editorstest::step;

constexpr int photoWidth = 2400;
constexpr int photoHeight = 1800;

// A ramp with discs (edges for the sketch filters) and, across its lower third,
// stripes three pixels wide: detail the 1000-pixel working copy cannot hold.
graphics::ImagePtr detailedPhoto() {
    auto bitmap =
        graphics::Bitmap::make(photoWidth, photoHeight, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < photoHeight; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < photoWidth; ++x) {
            int value = 60 + 140 * x / photoWidth;
            for (const auto& [cx, cy, r] : {std::tuple{600, 500, 260}, std::tuple{1600, 700, 380}})
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                    value = 230 - value / 2;
            if (y > photoHeight * 2 / 3)
                value = (x / 3) % 2 ? 235 : 25;
            row[4 * x] = static_cast<std::uint8_t>(value);
            row[4 * x + 1] = static_cast<std::uint8_t>(value * 9 / 10);
            row[4 * x + 2] = static_cast<std::uint8_t>(std::min(255, value + 20));
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

// Mean absolute difference over the colour channels of two pictures of one size,
// from row `top` down.
double meanDifference(const graphics::Image& a, const graphics::Image& b, int top = 0) {
    const auto& one = *a.bitmap();
    const auto& two = *b.bitmap();
    double total = 0;
    long count = 0;
    for (int y = top; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            for (int c = 0; c < 3; ++c, ++count)
                total += std::abs(one.row(y)[4 * x + c] - two.row(y)[4 * x + c]);
    return total / static_cast<double>(count);
}

struct FullResolutionSave : editorstest::EditorsFixture {
    std::shared_ptr<FilterImageVC> editor;

    FullResolutionSave() {
        DefaultFilters mono{std::vector<FilterData>{step("MonochromeFilter", {})}, std::nullopt,
                            std::nullopt};
        DefaultFilters sketch{std::vector<FilterData>{step("SketchFilter", {})}, std::nullopt,
                              std::nullopt};
        ListSketchRefactor::shared().filters = std::vector<FilterDataModelPtr>{
            std::make_shared<FilterDataModel>(1, "Original", "thumb_soft_graphite", std::nullopt,
                                              std::nullopt),
            std::make_shared<FilterDataModel>(2, "Mono", "thumb_comic", mono, std::nullopt),
            std::make_shared<FilterDataModel>(3, "Sketch", "thumb_pop_toon", sketch, std::nullopt),
        };
    }

    // Opens the editor on the photo, applies the filter, saves, and answers the
    // saved picture.
    graphics::ImagePtr saveWith(int item) {
        editor = openEditor(detailedPhoto());
        EXPECT_TRUE(tapItem(*editor, item));
        clock.advance(FilterImageVC::boardFadeDuration);
        EXPECT_TRUE(
            driver.tapBarButtonItem(*editor->navigationItem()->rightBarButtonItems().at(0)));
        clock.advance(FilterImageVC::saveDelay);
        EXPECT_TRUE(waitUntil([&] { return !albumAssets().empty(); }));
        if (albumAssets().empty())
            return nullptr;
        auto saved = graphics::decodeImageFile(albumAssets().front().originalFile());
        return saved ? saved.value() : nullptr;
    }
};

TEST_F(FullResolutionSave, APointFilterKeepsThePhotosSizeAndDetail) {
    const auto saved = saveWith(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelSize(), (graphics::Size{photoWidth, photoHeight}));
    // The same filter run plainly on the photo: a per-pixel filter needs no care.
    const auto& mono = ListSketchRefactor::shared().filters->at(1);
    const auto expected = FilterLook{mono, {}}.apply(editor->imageSeleted);
    ASSERT_TRUE(expected);
    // The working copy stretched to the photo's size, as saves once were, is 60 off.
    EXPECT_LT(meanDifference(*saved, *expected, photoHeight * 2 / 3 + 2), 25)
        << "the stripes are kept, not blurred to grey";
}

TEST_F(FullResolutionSave, ASketchLooksLikeThePreviewBroughtDownToItsSize) {
    const auto saved = saveWith(2);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelSize(), (graphics::Size{photoWidth, photoHeight}));
    const auto preview = editor->filterImaveViewModel->filteredImageFinalResult;
    const auto size = preview->pixelSize();
    const auto down = common::resizedToPixels(*saved, size.width, size.height);
    ASSERT_TRUE(down);
    // Above the stripes, which only the photo holds.
    const auto limit = static_cast<int>(size.height) * 2 / 3 - 4;
    auto cut = [&](const graphics::ImagePtr& picture) {
        auto bitmap = graphics::Bitmap::make(static_cast<int>(size.width), limit,
                                             graphics::AlphaInfo::noneSkipFirst);
        for (int y = 0; y < limit; ++y)
            std::memcpy(bitmap->row(y), picture->bitmap()->row(y),
                        static_cast<std::size_t>(size.width) * 4);
        return graphics::Image::make(std::move(bitmap));
    };
    EXPECT_LT(meanDifference(*cut(down), *cut(preview)), 6)
        << "lines as wide and as dark as on screen";
}

} // namespace
