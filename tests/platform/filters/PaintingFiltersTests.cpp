// The painting operations on small pictures whose right answers are plain:
// levels that reach the picture's own range, paint smoothing that keeps edges,
// pencil tone that keeps shading, and cartoon shading that keeps every hue.
#include "FilterTestSupport.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/PaintingFilters.h"

#include <gtest/gtest.h>
#include <memory>

using namespace filtertests;

namespace {

int grey(int x, int width, int low, int high) {
    return low + (high - low) * x / (width - 1);
}

TEST(PaintingFiltersTest, AutoLevelsStretchesAFoggyPictureOverTheWholeRange) {
    // A ramp from 150 to 190: fog. Stretched at most three times around its middle.
    const auto fog = makeImage(41, 3, [](int x, int) {
        const int v = grey(x, 41, 150, 190);
        return Rgba{v, v, v, 255};
    });
    const auto levelled = filters::filterImage(fog, std::make_shared<filters::AutoLevelsFilter>());
    ASSERT_TRUE(levelled);
    const Rgba first = pixelAt(*levelled, 0, 1), last = pixelAt(*levelled, 40, 1);
    EXPECT_NEAR(last.g - first.g, 3 * 40, 4) << "the range is stretched three times";
    EXPECT_EQ(first.r, first.g);
    EXPECT_EQ(first.g, first.b);
}

TEST(PaintingFiltersTest, AutoLevelsLiftsADarkPictureAndLeavesAFullOneAlone) {
    const auto full = makeImage(256, 2, [](int x, int) { return Rgba{x, x, x, 255}; });
    const auto same = filters::filterImage(full, std::make_shared<filters::AutoLevelsFilter>());
    ASSERT_TRUE(same);
    for (int x : {0, 64, 128, 200, 255})
        EXPECT_NEAR(pixelAt(*same, x, 0).g, x, 3) << "full range, level " << x;

    const auto dark = makeImage(64, 2, [](int x, int) {
        const int v = x < 60 ? 10 + x / 4 : 200; // mostly deep shadow, a few lights
        return Rgba{v, v, v, 255};
    });
    const auto lifted = filters::filterImage(dark, std::make_shared<filters::AutoLevelsFilter>());
    ASSERT_TRUE(lifted);
    EXPECT_GT(pixelAt(*lifted, 30, 0).g, 2 * 17) << "the shadows' middle (17) is lifted";
}

TEST(PaintingFiltersTest, KuwaharaFlattensNoiseAndKeepsAHardEdge) {
    const auto step = makeImage(24, 12, [](int x, int y) {
        const int noise = (x * 7 + y * 13) % 5 - 2;
        return x < 12 ? Rgba{40 + noise, 60 + noise, 200 + noise, 255}
                      : Rgba{220 + noise, 180 + noise, 30 + noise, 255};
    });
    auto kuwahara = std::make_shared<filters::KuwaharaFilter>();
    kuwahara->setRadius(3);
    const auto painted = filters::filterImage(step, kuwahara);
    ASSERT_TRUE(painted);
    for (int y = 0; y < 12; ++y) {
        EXPECT_TRUE(closeTo(pixelAt(*painted, 11, y), {40, 60, 200, 255})) << "left of the edge";
        EXPECT_TRUE(closeTo(pixelAt(*painted, 12, y), {220, 180, 30, 255})) << "right of the edge";
    }
}

TEST(PaintingFiltersTest, ToneSketchKeepsShadingUnderItsLines) {
    const auto flat = solidImage(6, 6, {100, 100, 100, 255});
    auto sketch = std::make_shared<filters::ToneSketchFilter>();
    sketch->setIntensity(0.5f);
    const auto drawn = filters::filterImage(flat, sketch);
    ASSERT_TRUE(drawn);
    // mix(white, 100, 0.5) with no line on a flat picture.
    EXPECT_TRUE(closeTo(pixelAt(*drawn, 3, 3), {178, 178, 178, 255}));

    const auto edge = makeImage(8, 4, [](int x, int) {
        return x < 4 ? Rgba{30, 30, 30, 255} : Rgba{230, 230, 230, 255};
    });
    const auto lined = filters::filterImage(edge, sketch);
    ASSERT_TRUE(lined);
    EXPECT_LT(pixelAt(*lined, 4, 2).g, 40) << "the edge is drawn dark";
    EXPECT_GT(pixelAt(*lined, 7, 2).g, 230) << "light paper away from the edge";
}

TEST(PaintingFiltersTest, CelShadingKeepsTheHueOfAPlainSky) {
    // A grey-blue sky darkening towards the top: posterising each channel on
    // its own turns this into bands of mint and lavender.
    const auto sky = makeImage(4, 120, [](int, int y) {
        return Rgba{150 + y / 2, 165 + y / 2, 190 + y / 3, 255};
    });
    const auto shaded = filters::filterImage(sky, std::make_shared<filters::CelShadeFilter>());
    ASSERT_TRUE(shaded);
    for (int y = 2; y < 118; ++y) {
        const Rgba p = pixelAt(*shaded, 1, y);
        EXPECT_LT(p.r, p.g) << "row " << y;
        EXPECT_LT(p.g, p.b) << "row " << y;
    }
}

} // namespace
