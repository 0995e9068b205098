// Line and cartoon looks adapt to the photo's contrast: on a foggy, low-contrast
// picture they still draw its outlines and shapes instead of leaving the paper
// almost blank.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "tools/PhotoLikeScenes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The fog's trees and shore cover about this much of the picture in outline.
constexpr double smallestInkedShare = 0.02;
// Darker than this (luminance 0...255) is a line on the paper.
constexpr double inkLevel = 128;

// The luminance (0...255) of one of a bitmap's BGRA pixels.
double levelAt(const std::uint8_t* pixel) {
    return 0.0721 * pixel[0] + 0.7154 * pixel[1] + 0.2125 * pixel[2];
}

double inkedShare(const graphics::Image& picture) {
    const auto& bitmap = *picture.bitmap();
    long inked = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            inked += levelAt(bitmap.row(y) + 4 * x) < inkLevel ? 1 : 0;
    return static_cast<double>(inked) / (static_cast<double>(bitmap.width()) * bitmap.height());
}

// The spread of the picture's luminance over 8 x 8 blocks: the shapes' tones,
// not a halftone's dots or a paper's grain.
double shapeSpread(const graphics::Image& picture) {
    constexpr int block = 8;
    const auto& bitmap = *picture.bitmap();
    double sum = 0, squares = 0;
    int blocks = 0;
    for (int by = 0; by + block <= bitmap.height(); by += block)
        for (int bx = 0; bx + block <= bitmap.width(); bx += block) {
            double level = 0;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x)
                    level += levelAt(bitmap.row(y) + 4 * x);
            level /= block * block;
            sum += level;
            squares += level * level;
            ++blocks;
        }
    const double mean = sum / blocks;
    return std::sqrt(std::max(0.0, squares / blocks - mean * mean));
}

TEST(CatalogueLineTest, LineLooksDrawAFoggyPicture) {
    const std::set<std::string> lineLooks{"Pencil Sketch", "Bold Ink",       "Fine Liner",
                                          "Sepia Sketch",  "Pencil Outline", "Coal Lines"};
    ListSketchRefactor::shared().loadFilters();
    const auto fog = assets::paintScene(assets::PhotoLikeScene::lowContrast, 320, 240);
    int checked = 0;
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        if (!lineLooks.contains(filter->name))
            continue;
        ++checked;
        const auto look = effects::filteredPicture(*filter, fog);
        ASSERT_TRUE(look && look->bitmap()) << filter->name;
        const double share = inkedShare(*look);
        EXPECT_GE(share, smallestInkedShare) << filter->name;
        RecordProperty(filter->name, std::to_string(share));
    }
    EXPECT_EQ(checked, static_cast<int>(lineLooks.size()));
}

TEST(CatalogueLineTest, CartoonLooksKeepAFoggyPictureReadable) {
    // Flat cartoon colours are chosen from the photo's tones: a foggy picture,
    // all in a few greys, must be spread first or it comes out one pale colour.
    const std::set<std::string> cartoonLooks{"Comic", "Pop Toon", "Pastel Toon"};
    ListSketchRefactor::shared().loadFilters();
    const auto fog = assets::paintScene(assets::PhotoLikeScene::lowContrast, 320, 240);
    const double photoSpread = shapeSpread(*fog);
    RecordProperty("photo", std::to_string(photoSpread));
    int checked = 0;
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        if (!cartoonLooks.contains(filter->name))
            continue;
        ++checked;
        const auto look = effects::filteredPicture(*filter, fog);
        ASSERT_TRUE(look && look->bitmap()) << filter->name;
        const double spread = shapeSpread(*look);
        // Bold flat colours: at least twice the fog's own spread of tones.
        EXPECT_GE(spread, 2 * photoSpread) << filter->name;
        RecordProperty(filter->name, std::to_string(spread));
    }
    EXPECT_EQ(checked, static_cast<int>(cartoonLooks.size()));
}

TEST(CatalogueLineTest, BoldInkDrawsSmoothLinesWithoutBlackMassesOnAFace) {
    // A threshold drew every edge as hard black with stair steps and filled a
    // face's darker half solid; ink lines have soft edges and leave paper
    // around them.
    ListSketchRefactor::shared().loadFilters();
    const auto portrait = assets::paintScene(assets::PhotoLikeScene::portrait, 320, 240);
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        if (filter->name != "Bold Ink")
            continue;
        const auto look = effects::filteredPicture(*filter, portrait);
        ASSERT_TRUE(look && look->bitmap());
        const auto& bitmap = *look->bitmap();
        long black = 0, grey = 0, drawn = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const double level = levelAt(bitmap.row(y) + 4 * x);
                black += level < 40 ? 1 : 0;
                grey += level >= 40 && level < 200 ? 1 : 0;
                drawn += level < 200 ? 1 : 0;
            }
        const double pixels = static_cast<double>(bitmap.width()) * bitmap.height();
        EXPECT_LE(black / pixels, 0.12) << "black masses";
        EXPECT_GE(static_cast<double>(grey) / static_cast<double>(drawn), 0.3)
            << "hard-edged lines";
    }
}

} // namespace
