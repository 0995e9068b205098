// Where a look promises one hue, it keeps to it. A pixel's tint is its colour
// less its grey; a region holds one hue when nearly every tint points the way
// of the region's mean tint (lighter, darker or more saturated is no change of
// hue, and tints too short to see are grey whatever their direction).
//  - A plain grey-blue sky stays one colour under the painting and cartoon
//    looks: posterising each channel on its own cut it into bands of mint,
//    lavender, pink and cyan.
//  - The monochrome looks are one hue over the whole picture: they used to be
//    colour casts, under which a red motorcycle stayed red.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "tools/PhotoLikeScenes.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tint = std::array<double, 3>;

constexpr double largestOffHueShare = 0.05;
// A tint under `greyTint` 8-bit steps long is grey.
constexpr double greyTint = 6;

double length(const Tint& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The share of the rows [top, bottom) whose tint is another hue than `hue`, or
// than their mean tint without one.
double offHueShare(const graphics::Image& picture, int top, int bottom, double offHueDegrees,
                   std::optional<Tint> hue) {
    const auto& bitmap = *picture.bitmap();
    std::vector<Tint> tints;
    Tint mean{};
    for (int y = top; y < bottom; ++y)
        for (int x = 2; x < bitmap.width() - 2; ++x) {
            const std::uint8_t* p = bitmap.row(y) + 4 * x;
            const double grey = (p[0] + p[1] + p[2]) / 3.0;
            tints.push_back({p[2] - grey, p[1] - grey, p[0] - grey});
            for (int c = 0; c < 3; ++c)
                mean[c] += tints.back()[c];
        }
    if (hue)
        mean = *hue;
    const double limit = std::cos(offHueDegrees * 3.14159265358979 / 180);
    int offHue = 0;
    for (const Tint& tint : tints) {
        if (length(tint) < greyTint)
            continue;
        const double cosine = (tint[0] * mean[0] + tint[1] * mean[1] + tint[2] * mean[2]) /
                              (length(tint) * length(mean));
        offHue += cosine < limit ? 1 : 0;
    }
    return static_cast<double>(offHue) / static_cast<double>(tints.size());
}

// Each look's name with the hue it must keep, or none for "whichever it has".
using Looks = std::map<std::string, std::optional<Tint>>;

// A tint turned more than `offHueDegrees` from the hue reads as another colour.
void expectOneHue(const Looks& looks, assets::PhotoLikeScene scene, double regionShare,
                  double offHueDegrees) {
    ListSketchRefactor::shared().loadFilters();
    const auto photo = assets::paintScene(scene, 320, 240);
    int checked = 0;
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        const auto wanted = looks.find(filter->name);
        if (wanted == looks.end())
            continue;
        ++checked;
        const auto look = effects::filteredPicture(*filter, photo);
        ASSERT_TRUE(look && look->bitmap()) << filter->name;
        const int bottom = static_cast<int>(look->bitmap()->height() * regionShare);
        EXPECT_LE(offHueShare(*look, 2, bottom, offHueDegrees, wanted->second), largestOffHueShare)
            << filter->name << " on the " << assets::sceneName(scene);
    }
    EXPECT_EQ(checked, static_cast<int>(looks.size()));
}

TEST(CatalogueHueTest, PaintingsAndCartoonsKeepAPlainSkyOneHue) {
    // The sky above the roofs: the top fifth of the picture.
    expectOneHue({{"Oil Canvas", {}},
                  {"Watercolour", {}},
                  {"Comic", {}},
                  {"Pop Toon", {}},
                  {"Pastel Toon", {}}},
                 assets::PhotoLikeScene::overcastStreet, 0.2, 35);
}

TEST(CatalogueHueTest, MonochromeLooksAreOneHue) {
    for (const auto scene : {assets::PhotoLikeScene::overcastStreet,
                             assets::PhotoLikeScene::landscape, assets::PhotoLikeScene::portrait})
        // The tints of the looks' middle tones: brick red, leaf green, cornflower.
        expectOneHue({{"Red Mono", Tint{0.347, -0.153, -0.193}},
                      {"Green Mono", Tint{-0.1, 0.18, -0.08}},
                      {"Blue Mono", Tint{-0.233, -0.073, 0.307}}},
                     scene, 1.0, 25);
}

} // namespace
