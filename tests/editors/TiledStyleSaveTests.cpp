// The style editor saves its style run on the whole photo in overlapping tiles at
// the photo's own resolution: the photo's size, more detail than the preview
// stretched, and no seams where the tiles meet.
#include "common/ImageHelpers.h"
#include "effects/TiledStylePrediction.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "tests/editors/ArtCartoonTestSupport.h"

#include <cmath>

namespace {

// Mean absolute difference between horizontal neighbours over the colour
// channels, at columns `x` to `x + 1` for every x of `columns` (all when empty).
double meanStep(const graphics::Image& picture, const std::vector<int>& columns = {}) {
    const auto& pixels = *picture.bitmap();
    std::vector<int> xs = columns;
    if (xs.empty())
        for (int x = 0; x + 1 < pixels.width(); ++x)
            xs.push_back(x);
    double total = 0;
    long count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x : xs)
            for (int c = 0; c < 3; ++c, ++count)
                total += std::abs(pixels.row(y)[4 * x + c] - pixels.row(y)[4 * (x + 1) + c]);
    return total / static_cast<double>(count);
}

TEST(TileStarts, CoverTheSideWithTheLastTileFlushWithTheEnd) {
    struct Case {
        int length, tile, overlap;
        std::vector<int> starts;
    } cases[] = {
        {500, 720, 180, {0}},
        {720, 720, 180, {0}},
        {1000, 720, 180, {0, 280}},
        {1600, 720, 180, {0, 540, 880}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effects::tileStarts(c.length, c.tile, c.overlap), c.starts) << c.length;
}

struct TiledStyleSave : artcartoontest::ArtCartoonFixture {};

TEST_F(TiledStyleSave, TheSavedPictureIsStyledInTilesAtThePhotosSize) {
    auto editor = openEditor(artcartoontest::photo(1600, 1200));
    ASSERT_TRUE(waitForRun(*editor));
    const auto preview = editor->imageAddedAdjustment;
    ASSERT_TRUE(preview);
    ASSERT_TRUE(driver.tapBarButtonItem(*editor->navigationItem()->rightBarButtonItems().at(0)));
    clock.advance(ArtCartoonVC::saveDebounceSeconds);
    ASSERT_TRUE(
        waitUntil([] { return photos::PhotoLibrary::shared()->fetchAssets().count() > 0; }, 120));
    const auto asset = photos::PhotoLibrary::shared()->fetchAssets().objectAtIndex(0);
    const auto saved = graphics::decodeImageFile(asset.originalFile());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved.value()->pixelSize(), (graphics::Size{1600, 1200}));

    const auto stretched = common::resizedToPixels(*preview, 1600, 1200);
    EXPECT_GT(meanStep(*saved.value()), 1.3 * meanStep(*stretched))
        << "the style's own detail, not its preview enlarged";
    // The first style's model takes 720 x 720: tiles start at 0, 540 and 880
    // across, so tiles meet around 540 + 180 and 880 + 180.
    const double seams = meanStep(*saved.value(), {719, 720, 1059, 1060});
    const double elsewhere = meanStep(*saved.value(), {300, 301, 1300, 1301});
    EXPECT_LT(seams, 1.5 * elsewhere + 2) << "no seam where the tiles meet";
}

} // namespace
