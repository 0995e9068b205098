// Every look of the shipped catalogue must be its own: on photo-like pictures of
// several kinds, no two filters' pictures may be closer than
// `smallestMeanDifference`, and no filter may leave the photo nearly as it was.
// On a page of text, looks of different manner stay that far apart too.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tools/LookFigures.h"
#include "tools/PhotoLikeScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Mean absolute difference per channel, in 8-bit steps. Two looks closer than
// this read as the same filter on a phone screen (a mere saturation or
// brightness nudge of one another).
constexpr double smallestMeanDifference = 15;

std::uint8_t byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// A test card: soft colour fields, a brightness ramp, a dark disc and a bright
// bar with hard edges, and fine stripes.
graphics::ImagePtr testCard() {
    constexpr int width = 300, height = 200;
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const double u = x / double(width), v = y / double(height);
            double r = 0.55 + 0.35 * std::sin(6.0 * u + 0.5) * std::cos(3.0 * v);
            double g = 0.5 + 0.3 * std::sin(4.0 * v + 2.0 * u + 1.0);
            double b = 0.45 + 0.4 * std::cos(5.0 * u - 3.0 * v);
            const double ramp = 0.35 + 0.65 * u;
            r *= ramp, g *= ramp, b *= ramp;
            if (std::hypot(x - 80.0, y - 110.0) < 45)
                r = 0.12, g = 0.1, b = 0.14;
            if (x > 170 && x < 270 && y > 30 && y < 60)
                r = 0.95, g = 0.9, b = 0.8;
            if (y > 150 && (x / 3) % 2 == 0)
                r *= 0.6, g *= 0.6, b *= 0.6;
            row[4 * x] = byte(b);
            row[4 * x + 1] = byte(g);
            row[4 * x + 2] = byte(r);
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

struct Fixture {
    std::string name;
    std::function<graphics::ImagePtr()> make;
};

void PrintTo(const Fixture& fixture, std::ostream* out) {
    *out << fixture.name;
}

// Looks drift with the size of the photo (edge and grain filters work in
// pixels, so lines weigh differently against the tones), and a pair may be
// apart at one size yet alike at another. The scenes are painted at the sizes
// of a small working copy and of one nearer what a phone shows.
struct SceneSize {
    int width, height;
};
constexpr SceneSize sceneSizes[] = {{320, 240}, {480, 360}};

constexpr assets::PhotoLikeScene scenes[] = {
    assets::PhotoLikeScene::portrait, assets::PhotoLikeScene::overcastStreet,
    assets::PhotoLikeScene::dark,     assets::PhotoLikeScene::lowContrast,
    assets::PhotoLikeScene::fur,      assets::PhotoLikeScene::blackAndWhite,
};

std::vector<Fixture> fixtures() {
    std::vector<Fixture> all{{"test card", testCard}};
    for (const auto size : sceneSizes)
        for (const auto kind : scenes) {
            all.push_back({std::string(assets::sceneName(kind)) + " " + std::to_string(size.width) +
                               "x" + std::to_string(size.height),
                           [=] {
                               return assets::paintScene(kind, size.width, size.height);
                           }});
        }
    return all;
}

class CatalogueDistinctnessTest : public testing::TestWithParam<Fixture> {};

TEST_P(CatalogueDistinctnessTest, NoTwoFiltersLookAlike) {
    ListSketchRefactor::shared().loadFilters();
    const auto& catalogue = *ListSketchRefactor::shared().filters;
    const auto photo = effects::workingCopy(GetParam().make());
    std::vector<graphics::ImagePtr> looks;
    for (const auto& filter : catalogue) {
        looks.push_back(effects::filteredPicture(*filter, photo));
        ASSERT_TRUE(looks.back()) << filter->name;
    }
    double closest = 255;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const double fromPhoto = assets::meanDifference(*looks[i], *photo);
        EXPECT_GE(fromPhoto, smallestMeanDifference) << catalogue[i]->name << " vs the photo";
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const double difference = assets::meanDifference(*looks[i], *looks[j]);
            closest = std::min(closest, difference);
            EXPECT_GE(difference, smallestMeanDifference)
                << catalogue[i]->name << " vs " << catalogue[j]->name;
        }
    }
    RecordProperty("closest", std::to_string(closest));
}

INSTANTIATE_TEST_SUITE_P(PhotoLikePictures, CatalogueDistinctnessTest,
                         testing::ValuesIn(fixtures()),
                         [](const auto& info) { return testsupport::caseName(info.param.name); });

// A page of black text on white paper has no colour and no mid-tones, so looks
// that differ only by tint may meet there (Red, Green and Blue Mono). Looks
// that differ in manner must not: tone shaded in charcoal and charcoal lines
// are two different pictures of the same page.
struct MannerPair {
    std::string first, second;
};

void PrintTo(const MannerPair& pair, std::ostream* out) {
    *out << pair.first << " vs " << pair.second;
}

class PageOfTextTest : public testing::TestWithParam<MannerPair> {};

TEST_P(PageOfTextTest, LooksOfDifferentMannerStayApart) {
    ListSketchRefactor::shared().loadFilters();
    const auto& catalogue = *ListSketchRefactor::shared().filters;
    const auto named = [&](const std::string& name) {
        const auto found =
            std::ranges::find(catalogue, name, [](const auto& filter) { return filter->name; });
        return found == catalogue.end() ? nullptr : *found;
    };
    const auto first = named(GetParam().first), second = named(GetParam().second);
    ASSERT_TRUE(first && second) << GetParam().first << ", " << GetParam().second;
    const auto page =
        effects::workingCopy(assets::paintScene(assets::PhotoLikeScene::text, 480, 360));
    const auto firstLook = effects::filteredPicture(*first, page);
    const auto secondLook = effects::filteredPicture(*second, page);
    ASSERT_TRUE(firstLook && secondLook);
    EXPECT_GE(assets::meanDifference(*firstLook, *secondLook), smallestMeanDifference);
}

const MannerPair mannerPairs[] = {{"Charcoal", "Coal Lines"}};

INSTANTIATE_TEST_SUITE_P(CatalogueDistinctness, PageOfTextTest, testing::ValuesIn(mannerPairs),
                         [](const auto& info) {
                             return testsupport::caseName(info.param.first + " vs " +
                                                          info.param.second);
                         });

} // namespace
