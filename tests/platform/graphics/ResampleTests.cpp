// The resampler family: what each member makes of known pictures, and how far
// its members lie from one another where they do the same job.
#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using graphics::MutablePixelRows;
using graphics::PixelRows;

// BGRA pixels with rows `stride` bytes apart; bytes past each row's pixels are
// set to 77 so that writing there shows.
struct Pixels {
    int width, height, stride;
    std::vector<std::uint8_t> bytes;

    Pixels(int w, int h, int padding = 0)
        : width(w), height(h), stride(4 * w + padding),
          bytes(static_cast<std::size_t>(stride) * h, 77) {}
    std::uint8_t* at(int x, int y) { return &bytes[static_cast<std::size_t>(y) * stride + 4 * x]; }
    PixelRows rows() const { return {bytes.data(), width, height, stride}; }
    MutablePixelRows mutableRows() { return {bytes.data(), width, height, stride}; }
};

// Premultiplied noise: every channel at most its pixel's alpha.
Pixels noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Pixels p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = p.at(x, y);
            px[3] = static_cast<std::uint8_t>(random() % 256);
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<std::uint8_t>(random() % (px[3] + 1u));
        }
    return p;
}

int largestDifference(Pixels& a, Pixels& b) {
    int largest = 0;
    for (int y = 0; y < a.height; ++y)
        for (int i = 0; i < 4 * a.width; ++i)
            largest = std::max(largest, std::abs(a.at(0, y)[i] - b.at(0, y)[i]));
    return largest;
}

// The screen-sized copy's case: whole k x k blocks of a view that leaves out the
// last rows and columns, rounded half up.
TEST(AverageOverAreas, AveragesWholeBlocksOfAViewAndRoundsHalfUp) {
    Pixels source(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            std::fill_n(source.at(x, y), 4, static_cast<std::uint8_t>(10 * x + y));
    const PixelRows blocks{source.bytes.data(), 6, 4, source.stride};
    Pixels out(3, 2, 8);
    graphics::averageOverAreas(blocks, out.mutableRows());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // The block's mean: 10 * (2x + 0.5) + (2y + 0.5), the half rounding up.
            const int mean = 20 * x + 2 * y + 6;
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(out.at(x, y)[c], mean) << "block " << x << ", " << y;
            EXPECT_EQ(out.at(3, y)[0], 77) << "row padding " << y;
        }
}

TEST(AverageOverAreas, SpansOfUnevenShrinksCoverEveryPixelOnce) {
    // Five columns into two: spans [0, 2) and [2, 5).
    Pixels source(5, 1);
    const std::uint8_t values[5] = {0, 100, 30, 60, 90};
    for (int x = 0; x < 5; ++x)
        std::fill_n(source.at(x, 0), 4, values[x]);
    Pixels out(2, 1);
    graphics::averageOverAreas(source.rows(), out.mutableRows());
    EXPECT_EQ(out.at(0, 0)[0], 50);
    EXPECT_EQ(out.at(1, 0)[0], 60);
}

TEST(SampleBilinear, SamplesBetweenPixelCentresWithEdgesClamped) {
    Pixels source(2, 1);
    std::fill_n(source.at(0, 0), 4, 0);
    std::fill_n(source.at(1, 0), 4, 200);
    Pixels out(4, 1);
    graphics::sampleBilinear(source.rows(), out.mutableRows());
    const int expected[4] = {0, 50, 150, 200};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(out.at(x, 0)[2], expected[x]) << "pixel " << x;
}

// Where two members do the same job they differ in rounding only: the smooth
// resampler's fixed-point passes against the one-pass bilinear when enlarging,
// and against the block means at whole factors.
TEST(ResampleFamily, MembersDoingTheSameJobDifferByOneLevelAtMost) {
    struct Case {
        std::string name;
        int sourceWidth, sourceHeight, width, height;
        bool enlarging;
    };
    const std::vector<Case> cases = {
        {"enlarged 3x", 40, 30, 120, 90, true},
        {"enlarged unevenly", 37, 23, 101, 64, true},
        {"halved", 64, 48, 32, 24, false},
        {"shrunk by 5", 250, 105, 50, 21, false},
    };
    for (const auto& c : cases) {
        const Pixels source = noise(c.sourceWidth, c.sourceHeight, 11);
        Pixels smooth(c.width, c.height), other(c.width, c.height);
        graphics::resampleSmoothly(source.rows(), smooth.mutableRows(), false);
        if (c.enlarging)
            graphics::sampleBilinear(source.rows(), other.mutableRows());
        else
            graphics::averageOverAreas(source.rows(), other.mutableRows());
        EXPECT_LE(largestDifference(smooth, other), 1) << c.name;
    }
}

TEST(ResampleSmoothly, AnOpaqueDestinationGetsFullAlpha) {
    Pixels source(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            std::fill_n(source.at(x, y), 4, static_cast<std::uint8_t>(x * 20));
    Pixels out(4, 13);
    graphics::resampleSmoothly(source.rows(), out.mutableRows(), true);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.at(x, y)[3], 255) << x << ", " << y;
}

} // namespace
