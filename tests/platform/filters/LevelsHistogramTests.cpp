// The levels' histogram of a camera frame is taken from a sample of its
// pixels: on pictures of several kinds the sample asks for the same curve as
// every pixel would, and the editors' working copies are not sampled at all.
#include "platform/filters/Framebuffer.h"
#include "platform/filters/PaintingKernels.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using filters::kernels::histogramStep;
using filters::kernels::levelsCurve;
using filters::kernels::luminanceHistogram;

// An opaque grey picture, level(x, y) per pixel.
std::shared_ptr<filters::Framebuffer> greyPicture(int width, int height,
                                                  const std::function<int(int, int)>& level) {
    auto pixels = filters::Framebuffer::make(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels->mutableRow(y) + 4 * x;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(level(x, y));
            p[3] = 255;
        }
    return pixels;
}

// A repeatable grain of ±amplitude.
int grain(int x, int y, int amplitude) {
    const std::uint32_t hash =
        (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
    return static_cast<int>((hash >> 7) % (2 * amplitude + 1)) - amplitude;
}

struct PictureCase {
    std::string name;
    std::function<int(int, int)> level;
};

TEST(LevelsHistogramTest, ASampledCameraFrameAsksForTheCurveOfEveryPixel) {
    constexpr int width = 1280, height = 720;
    ASSERT_EQ(histogramStep(width, height), 3);
    const PictureCase cases[] = {
        {"foggy gradient with grain",
         [](int x, int y) {
             return 150 + 40 * x / width + grain(x, y, 6);
         }},
        {"dark room with a lit window",
         [](int x, int y) {
             const bool window = x > 900 && x < 1000 && y > 100 && y < 200;
             return window ? 230 + grain(x, y, 10) : 12 + y / 40 + grain(x, y, 3);
         }},
        // Sampling every third column in one phase only would see just one of
        // these columns.
        {"stripes three pixels apart",
         [](int x, int) {
             return x % 3 == 0 ? 20 : 140 + x % 3;
         }},
        {"full range",
         [](int x, int y) {
             return (x + y) % 256;
         }},
    };
    for (const PictureCase& picture : cases) {
        const auto pixels = greyPicture(width, height, picture.level);
        const filters::kernels::PaintingParameters parameters;
        const auto every = levelsCurve(luminanceHistogram(*pixels, 1), parameters);
        const auto sampled = levelsCurve(luminanceHistogram(*pixels, 3), parameters);
        ASSERT_TRUE(every && sampled) << picture.name;
        EXPECT_NEAR(sampled->low, every->low, 1.5 / 255) << picture.name;
        EXPECT_NEAR(sampled->gain, every->gain, every->gain * 0.02) << picture.name;
        EXPECT_NEAR(sampled->gamma, every->gamma, 0.02) << picture.name;
        for (std::size_t value = 0; value < 256; ++value)
            EXPECT_NEAR(sampled->opaqueTable[value], every->opaqueTable[value], 2)
                << picture.name << ", level " << value;
    }
}

TEST(LevelsHistogramTest, WorkingCopiesAreCountedWhole) {
    EXPECT_EQ(histogramStep(500, 375), 1);
    EXPECT_EQ(histogramStep(500, 500), 1);
    EXPECT_EQ(histogramStep(375, 500), 1);
    EXPECT_GT(histogramStep(4000, 3000), 1);
}

TEST(LevelsHistogramTest, APictureWithNothingVisibleAsksForNoCurve) {
    auto pixels = filters::Framebuffer::make(8, 8);
    for (int y = 0; y < 8; ++y)
        std::fill(pixels->mutableRow(y), pixels->mutableRow(y) + 32, std::uint8_t{0});
    EXPECT_FALSE(levelsCurve(luminanceHistogram(*pixels, 1), {}));
}

} // namespace
