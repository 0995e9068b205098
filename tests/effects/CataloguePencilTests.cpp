// The pencil looks are drawings of their own, not one picture in several tints:
// their brightness patterns on a portrait must differ (correlation below
// `largestCorrelation`; five tints of one picture correlate at 0.99), and each
// keeps a real dark for its deepest shadows instead of lifting black to grey.
// Soft Graphite is a drawing too, not a dimmed photo: grey graphite on white paper.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "tools/PhotoLikeScenes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double largestCorrelation = 0.97;
// The darkest hundredth of a pencil look lies below this luminance (0...255).
constexpr double deepestShadow = 90;
// The lightest tenth of a drawing on white paper, grain and all, lies above this
// luminance.
constexpr double paperWhite = 222;
// Graphite has no hue: the mean spread of a pixel's channels stays below this.
constexpr double largestChannelSpread = 6;

std::vector<double> brightness(const graphics::Image& picture) {
    const auto& bitmap = *picture.bitmap();
    std::vector<double> values;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint8_t* p = bitmap.row(y) + 4 * x;
            values.push_back(0.0721 * p[0] + 0.7154 * p[1] + 0.2125 * p[2]);
        }
    return values;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        meanA += a[i] / n, meanB += b[i] / n;
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(CataloguePencilTest, PencilLooksAreDrawingsOfTheirOwn) {
    const std::set<std::string> pencils{"Graphite",    "Soft Pencil",  "Colour Pencil",
                                        "Blue Pencil", "Sepia Pencil", "Hatched Pencil"};
    ListSketchRefactor::shared().loadFilters();
    const auto portrait = assets::paintScene(assets::PhotoLikeScene::portrait, 320, 240);
    std::vector<std::pair<std::string, std::vector<double>>> looks;
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        if (!pencils.contains(filter->name))
            continue;
        const auto look = effects::filteredPicture(*filter, portrait);
        ASSERT_TRUE(look && look->bitmap()) << filter->name;
        looks.emplace_back(filter->name, brightness(*look));
        auto sorted = looks.back().second;
        std::ranges::nth_element(sorted, sorted.begin() + sorted.size() / 100);
        EXPECT_LE(sorted[sorted.size() / 100], deepestShadow) << filter->name;
    }
    ASSERT_EQ(looks.size(), pencils.size());
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_LT(correlation(looks[i].second, looks[j].second), largestCorrelation)
                << looks[i].first << " vs " << looks[j].first;
}

FilterDataModel* filterNamed(const std::string& name) {
    ListSketchRefactor::shared().loadFilters();
    for (const auto& filter : *ListSketchRefactor::shared().filters)
        if (filter->name == name)
            return filter.get();
    return nullptr;
}

double channelSpread(const graphics::Image& picture) {
    const auto& bitmap = *picture.bitmap();
    double total = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint8_t* p = bitmap.row(y) + 4 * x;
            total += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        }
    return total / (static_cast<double>(bitmap.width()) * bitmap.height());
}

TEST(CataloguePencilTest, SoftGraphiteIsGraphiteOnWhitePaper) {
    auto* softGraphite = filterNamed("Soft Graphite");
    ASSERT_NE(softGraphite, nullptr);
    for (const auto scene :
         {assets::PhotoLikeScene::portrait, assets::PhotoLikeScene::overcastStreet,
          assets::PhotoLikeScene::lowContrast}) {
        const auto look =
            effects::filteredPicture(*softGraphite, assets::paintScene(scene, 320, 240));
        ASSERT_TRUE(look && look->bitmap()) << assets::sceneName(scene);
        auto sorted = brightness(*look);
        std::ranges::nth_element(sorted, sorted.begin() + sorted.size() * 9 / 10);
        EXPECT_GE(sorted[sorted.size() * 9 / 10], paperWhite) << assets::sceneName(scene);
        std::ranges::nth_element(sorted, sorted.begin() + sorted.size() / 100);
        EXPECT_LE(sorted[sorted.size() / 100], deepestShadow) << assets::sceneName(scene);
        EXPECT_LE(channelSpread(*look), largestChannelSpread) << assets::sceneName(scene);
    }
}

} // namespace
