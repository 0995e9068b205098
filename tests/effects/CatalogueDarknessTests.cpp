// No look buries a photo in black: on photo-like pictures of several kinds, a
// filter may add at most `largestAddedDarkness` of the picture to what was near
// black in the photo already. Looks whose ground is black by their nature (ink
// scraped from a black coat, neon on a night sky, a negative, film noir, a
// photograph on black lacquered iron) are what they are and are left out.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tools/LookFigures.h"
#include "tools/PhotoLikeScenes.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace assets {

// Names the scene when a case fails.
void PrintTo(PhotoLikeScene scene, std::ostream* out) {
    *out << sceneName(scene);
}

} // namespace assets

namespace {

constexpr double largestAddedDarkness = 0.15;

const std::set<std::string> blackGroundLooks{"Neon Lines", "Negative Coal", "Scratchboard", "Noir",
                                             "Tintype"};

class CatalogueDarknessTest : public testing::TestWithParam<assets::PhotoLikeScene> {};

TEST_P(CatalogueDarknessTest, NoLookBuriesThePhotoInBlack) {
    ListSketchRefactor::shared().loadFilters();
    const auto& catalogue = *ListSketchRefactor::shared().filters;
    const auto photo = effects::workingCopy(assets::paintScene(GetParam(), 320, 240));
    const double photoDarkness = assets::nearBlackShare(*photo);
    for (const auto& filter : catalogue) {
        if (blackGroundLooks.contains(filter->name))
            continue;
        const auto look = effects::filteredPicture(*filter, photo);
        ASSERT_TRUE(look) << filter->name;
        EXPECT_LE(assets::nearBlackShare(*look) - photoDarkness, largestAddedDarkness)
            << filter->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhotoLikePictures, CatalogueDarknessTest,
    testing::Values(assets::PhotoLikeScene::portrait, assets::PhotoLikeScene::overcastStreet,
                    assets::PhotoLikeScene::landscape, assets::PhotoLikeScene::lowContrast,
                    assets::PhotoLikeScene::fur),
    [](const auto& info) { return testsupport::caseName(assets::sceneName(info.param)); });

} // namespace
