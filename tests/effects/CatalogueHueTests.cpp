// A plain grey-blue sky stays one colour under the painting and cartoon looks:
// posterising each channel on its own used to cut it into bands of mint,
// lavender, pink and cyan. In the sky of the overcast street, nearly every
// pixel's tint (its colour less its grey) must point the way of the sky's mean
// tint; lighter, darker or more saturated bands and grey grain are no change
// of hue.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "tools/PhotoLikeScenes.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr double largestOffHueShare = 0.05;
// A tint turned this far from the sky's reads as another colour; a tint under
// `greyTint` 8-bit steps long is grey, whatever its direction.
constexpr double offHueDegrees = 35;
constexpr double greyTint = 6;

double length(const std::array<double, 3>& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

TEST(CatalogueSkyTest, PaintingsAndCartoonsKeepAPlainSkyOneHue) {
    ListSketchRefactor::shared().loadFilters();
    const auto street = assets::paintScene(assets::PhotoLikeScene::overcastStreet, 320, 240);
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        if (filter->name != "Oil Canvas" && filter->name != "Watercolour" &&
            filter->name != "Comic" && filter->name != "Pop Toon" && filter->name != "Pastel Toon")
            continue;
        const auto look = filteredPicture(*filter, street);
        ASSERT_TRUE(look && look->bitmap()) << filter->name;
        const auto& bitmap = *look->bitmap();
        // The sky above the roofs: the top fifth of the picture.
        std::vector<std::array<double, 3>> tints;
        std::array<double, 3> mean{};
        for (int y = 2; y < bitmap.height() / 5; ++y)
            for (int x = 2; x < bitmap.width() - 2; ++x) {
                const std::uint8_t* p = bitmap.row(y) + 4 * x;
                const double grey = (p[0] + p[1] + p[2]) / 3.0;
                tints.push_back({p[2] - grey, p[1] - grey, p[0] - grey});
                for (int c = 0; c < 3; ++c)
                    mean[c] += tints.back()[c];
            }
        for (double& channel : mean)
            channel /= static_cast<double>(tints.size());
        const double limit = std::cos(offHueDegrees * 3.14159265358979 / 180);
        int offHue = 0;
        for (const auto& tint : tints) {
            if (length(tint) < greyTint)
                continue;
            const double cosine = (tint[0] * mean[0] + tint[1] * mean[1] + tint[2] * mean[2]) /
                                  (length(tint) * length(mean));
            offHue += cosine < limit ? 1 : 0;
        }
        EXPECT_LE(static_cast<double>(offHue) / static_cast<double>(tints.size()),
                  largestOffHueShare)
            << filter->name;
    }
}

} // namespace
