// The painting styles on photo-like pictures of several kinds: none darkens a
// photo into a silhouette, no two look alike, and outlines stay on the photo's own
// edges. The measures themselves are checked first on pictures whose answer is known.
#include "effects/NSTDemoModel.h"
#include "platform/graphics/Bitmap.h"
#include "tests/platform/ml/TemporaryFolderEnvironment.h"
#include "tools/style_models/StyleLook.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

const bool temporaryFolder = mltest::TemporaryFolderEnvironment::registerOnce();

// How much more of a photo a style may turn near black, as a share of the picture.
constexpr double largestDarkening = 0.15;
// The closest two styles may be on the same photo, in mean levels per channel.
constexpr double smallestMeanDifference = 25;
// How far a style's edges may sit from the photo's, in pixels.
constexpr double largestEdgeOffset = 1.0;

// The picture moved right and down by `by` pixels.
graphics::ImagePtr shifted(const graphics::Image& picture, int by) {
    const auto& in = *picture.bitmap();
    auto out = graphics::Bitmap::make(in.width(), in.height(), graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const int fromX = std::clamp(x - by, 0, in.width() - 1);
            const int fromY = std::clamp(y - by, 0, in.height() - 1);
            for (int c = 0; c < 4; ++c)
                out->row(y)[4 * x + c] = in.row(fromY)[4 * fromX + c];
        }
    return graphics::Image::make(std::move(out));
}

TEST(PaintingStyleLook, EdgeOffsetFindsAShiftAndNoneInACopy) {
    for (const auto& [name, picture] : stylelook::lookFixtures()) {
        const auto same = stylelook::edgeOffset(*picture, *picture);
        EXPECT_GT(same.edgePoints, 100) << name;
        EXPECT_LT(same.meanPixels, 0.05) << name;
        EXPECT_GT(stylelook::edgeOffset(*picture, *shifted(*picture, 3)).meanPixels, 2.0) << name;
    }
}

TEST(PaintingStyleLook, NearBlackShareAndMeanDifferenceOfKnownPictures) {
    const auto fixtures = stylelook::lookFixtures();
    const auto& portrait = *fixtures.front().picture;
    const auto black = graphics::Image::make(
        graphics::Bitmap::make(portrait.bitmap()->width(), portrait.bitmap()->height(),
                               graphics::AlphaInfo::noneSkipFirst));
    EXPECT_DOUBLE_EQ(stylelook::nearBlackShare(*black), 1.0);
    EXPECT_DOUBLE_EQ(stylelook::meanDifference(portrait, portrait), 0.0);
    EXPECT_GT(stylelook::meanDifference(portrait, *black), 100.0);
}

// The picture with the square of `side` pixels at the corner of every `period` x
// `period` square darkened, channel by channel, by `darken`.
template <typename Darken>
graphics::ImagePtr withDarkSquares(const graphics::Image& picture, int period, int side,
                                   Darken darken) {
    auto bitmap = picture.bitmap()->copy();
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x)
            if (x % period < side && y % period < side)
                for (int c = 0; c < 3; ++c)
                    bitmap->row(y)[4 * x + c] = darken(bitmap->row(y)[4 * x + c]);
    return graphics::Image::make(std::move(bitmap));
}

// Dark dots drawn over the light wall of the face in fog, one in every 12 x 12
// square of the picture.
graphics::ImagePtr withDarkDots(const graphics::Image& picture) {
    return withDarkSquares(picture, 12, 4,
                           [](std::uint8_t level) { return static_cast<std::uint8_t>(level / 3); });
}

TEST(PaintingStyleLook, DarkSpecksFindDarkDotsOnLightAndNoneInACopy) {
    const auto fixtures = stylelook::lookFixtures();
    const auto& fog = *fixtures.back().picture;
    const auto same = stylelook::darkSpecksOnLight(fog, fog);
    EXPECT_GT(same.lightPixels, 10000);
    EXPECT_DOUBLE_EQ(same.share, 0.0);
    EXPECT_GT(stylelook::darkSpecksOnLight(fog, *withDarkDots(fog)).share, 0.05);
}

// Darker squares about a dab across drawn over the portrait, one in every 40 x 40
// square of the picture.
graphics::ImagePtr withDarkBlots(const graphics::Image& picture) {
    return withDarkSquares(picture, 40, 12, [](std::uint8_t level) {
        return static_cast<std::uint8_t>(std::max(0, level - 30));
    });
}

TEST(PaintingStyleLook, DarkPatchesFindDarkBlotsOnFlatAndNoneInACopy) {
    const auto fixtures = stylelook::lookFixtures();
    const auto& portrait = *fixtures.front().picture;
    // A copy: only the rim of the flat areas next to the photo's own edges.
    const auto same = stylelook::darkPatchesOnFlat(portrait, portrait);
    EXPECT_GT(same.flatPixels, 10000);
    EXPECT_LT(same.share, 0.005);
    EXPECT_GT(stylelook::darkPatchesOnFlat(portrait, *withDarkBlots(portrait)).share, 0.03);
}

struct Looks {
    std::string style;
    std::vector<stylelook::StyledPicture> onFixtures;
};

std::vector<Looks> everyStyleOnEveryFixture(const std::vector<stylelook::NamedPicture>& fixtures) {
    std::vector<Looks> all;
    for (const auto style : NSTDemoModel::allCases()) {
        auto runner = stylelook::StyleRunner::load(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                                   "bucket" / (style.rawValue() + ".mlmodel"));
        EXPECT_TRUE(runner) << style.rawValue();
        if (!runner)
            continue;
        Looks looks{style.rawValue(), {}};
        for (const auto& fixture : fixtures) {
            auto styled = runner.value().run(*fixture.picture);
            EXPECT_TRUE(styled) << style.rawValue() << " on " << fixture.name;
            if (styled)
                looks.onFixtures.push_back(styled.value());
        }
        all.push_back(std::move(looks));
    }
    return all;
}

TEST(PaintingStyleLook, StylesKeepPhotosReadableDistinctAndOnTheirEdges) {
    const auto fixtures = stylelook::lookFixtures();
    const auto looks = everyStyleOnEveryFixture(fixtures);
    ASSERT_EQ(looks.size(), NSTDemoModel::allCases().size());
    for (std::size_t f = 0; f < fixtures.size(); ++f) {
        std::vector<graphics::ImagePtr> squares;
        for (const auto& style : looks) {
            ASSERT_EQ(style.onFixtures.size(), fixtures.size()) << style.style;
            const auto& styled = style.onFixtures[f];
            const std::string where = style.style + " on the " + fixtures[f].name;
            EXPECT_LE(stylelook::nearBlackShare(*styled.styled) -
                          stylelook::nearBlackShare(*styled.photo),
                      largestDarkening)
                << where;
            EXPECT_LE(stylelook::edgeOffset(*styled.photo, *styled.styled).meanPixels,
                      largestEdgeOffset)
                << where;
            squares.push_back(stylelook::coverCrop(*styled.styled, 240, 240));
        }
        for (std::size_t i = 0; i < squares.size(); ++i)
            for (std::size_t j = i + 1; j < squares.size(); ++j)
                EXPECT_GE(stylelook::meanDifference(*squares[i], *squares[j]),
                          smallestMeanDifference)
                    << looks[i].style << " and " << looks[j].style << " on the "
                    << fixtures[f].name;
    }
}

// One style on one of the fixtures, by their names.
stylelook::StyledPicture styledFixture(const std::string& style, const std::string& fixture) {
    const auto fixtures = stylelook::lookFixtures();
    const auto found = std::find_if(fixtures.begin(), fixtures.end(),
                                    [&](const auto& named) { return named.name == fixture; });
    EXPECT_NE(found, fixtures.end()) << fixture;
    auto runner = stylelook::StyleRunner::load(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                               "bucket" / (style + ".mlmodel"));
    EXPECT_TRUE(runner) << style;
    if (found == fixtures.end() || !runner)
        return {};
    auto styled = runner.value().run(*found->picture);
    EXPECT_TRUE(styled) << style << " on the " << fixture;
    return styled ? styled.value() : stylelook::StyledPicture{};
}

struct StyleOnFixture {
    std::string style;
    std::string fixture;
};

// Brush strokes are a shade lighter or darker than the paint around them, never
// flecks of other hues: a plain sky, wall or cheek stays one colour.
TEST(PaintingStyleLook, StrokesChangeShadeNotHueOnFlatColour) {
    constexpr double largestSpreadPercent = 2.5;
    const std::vector<StyleOnFixture> cases = {{"ArtFilter1", "landscape"},
                                               {"ArtFilter16", "portrait"},
                                               {"LionStyle", "overcast street"},
                                               {"CandyModel", "fog"},
                                               {"HorseStyle", "street at dusk"}};
    for (const auto& [style, fixture] : cases) {
        const auto styled = styledFixture(style, fixture);
        if (!styled.styled)
            continue;
        const auto spread = stylelook::flatHueSpread(*styled.photo, *styled.styled);
        EXPECT_GT(spread.flatPixels, 10000) << style << " on the " << fixture;
        EXPECT_LE(spread.percent, largestSpreadPercent) << style << " on the " << fixture;
    }
}

// Each style on its fixture stays within `largestSpreadLevels` of shade change where
// the photo is one flat colour.
void expectQuietOnFlatColour(const std::vector<StyleOnFixture>& cases, double largestSpreadLevels) {
    for (const auto& [style, fixture] : cases) {
        const auto styled = styledFixture(style, fixture);
        if (!styled.styled)
            continue;
        const auto spread = stylelook::flatShadeSpread(*styled.photo, *styled.styled);
        EXPECT_GT(spread.flatPixels, 10000) << style << " on the " << fixture;
        EXPECT_LE(spread.levels, largestSpreadLevels) << style << " on the " << fixture;
    }
}

// Brush marks stay visible, but where the photo is one flat colour they are quiet:
// a plain sky, wall or cheek covered in marks as strong as on foliage reads as a
// patterned wallpaper laid over the picture, and the subject gets lost under it.
TEST(PaintingStyleLook, StrokesStayQuietOnFlatColour) {
    expectQuietOnFlatColour({{"ArtFilter1", "portrait"},
                             {"ArtFilter13", "fog"},
                             {"ArtFilter15", "overcast street"},
                             {"CandyModel", "overcast street"},
                             {"HorseStyle", "landscape"},
                             {"LionStyle", "portrait"},
                             {"MorningStyle", "landscape"},
                             {"OldManStyle", "face in fog"}},
                            14);
}

// A wash lies on paper whose grain is fine and quiet: where the photo is one flat
// colour the paper alone must not mottle it into blotches that read as stains.
TEST(PaintingStyleLook, PaperGrainStaysQuietOnFlatColour) {
    expectQuietOnFlatColour({{"ArtFilter2", "portrait"},
                             {"ArtFilter2", "overcast street"},
                             {"ArtFilter2", "fog"},
                             {"ArtFilter2", "face in fog"}},
                            5);
}

enum class Hue { warm, blue, greyDark };

struct HueOnFixture {
    std::string style;
    std::string fixture;
    Hue hue;
    double leastKept;
};

// A style's palette may move a colour, but skin stays warm, a blue sky blue, and
// a black coat or a night sky does not turn green.
TEST(PaintingStyleLook, SkinStaysWarmSkyBlueAndDarksNotGreen) {
    const std::vector<HueOnFixture> cases = {
        {"ArtFilter11", "portrait", Hue::warm, 0.75},
        {"ArtFilter16", "dark room", Hue::warm, 0.9},
        {"LionStyle", "landscape", Hue::blue, 0.75},
        {"LionStyle", "fog", Hue::blue, 0.75},
        {"ArtFilter11", "overcast street", Hue::greyDark, 0.9},
        {"ArtFilter11", "tower at nightfall", Hue::greyDark, 0.9}};
    for (const auto& [style, fixture, hue, leastKept] : cases) {
        const auto styled = styledFixture(style, fixture);
        if (!styled.styled)
            continue;
        const auto kept = stylelook::huesKept(*styled.photo, *styled.styled);
        const auto [pixels, share] = hue == Hue::warm ? std::pair{kept.warmPixels, kept.warm}
                                     : hue == Hue::blue
                                         ? std::pair{kept.bluePixels, kept.blue}
                                         : std::pair{kept.greyDarkPixels, kept.darkNotGreen};
        EXPECT_GT(pixels, 2000) << style << " on the " << fixture;
        EXPECT_GE(share, leastKept) << style << " on the " << fixture;
    }
}

// A light area is painted with light dots and a dark one with dark dots: marks
// may stray in hue, but no pale sky, wall or cheek is speckled with dark dots.
TEST(PaintingStyleLook, LightAreasHaveNoDarkSpecks) {
    constexpr double largestShare = 0.02;
    const std::vector<StyleOnFixture> cases = {{"ArtFilter11", "portrait"},
                                               {"ArtFilter11", "overcast street"},
                                               {"ArtFilter11", "fog"},
                                               {"ArtFilter11", "face in fog"}};
    for (const auto& [style, fixture] : cases) {
        const auto styled = styledFixture(style, fixture);
        if (!styled.styled)
            continue;
        const auto specks = stylelook::darkSpecksOnLight(*styled.photo, *styled.styled);
        EXPECT_GT(specks.lightPixels, 10000) << style << " on the " << fixture;
        EXPECT_LE(specks.share, largestShare) << style << " on the " << fixture;
    }
}

struct PatchesOnFixture {
    std::string style;
    std::string fixture;
    double largestShare;
};

// A painter varies the value of a cheek or a sky a little, stroke by stroke: the
// marks on flat colour are strokes of nearly the same value, never darker blots
// the size of a dab, which read as stains. The shares allow for what the
// palette's own steps leave on the drawn faces.
TEST(PaintingStyleLook, StrokesLeaveNoDarkPatchesOnFlatColour) {
    const std::vector<PatchesOnFixture> cases = {
        {"ArtFilter1", "portrait", 0.03},  {"ArtFilter1", "face in fog", 0.05},
        {"HorseStyle", "portrait", 0.035}, {"HorseStyle", "face in fog", 0.055},
        {"LionStyle", "portrait", 0.09},   {"ArtFilter10", "portrait", 0.04},
        {"ArtFilter16", "portrait", 0.03}, {"CandyModel", "portrait", 0.03}};
    for (const auto& [style, fixture, largestShare] : cases) {
        const auto styled = styledFixture(style, fixture);
        if (!styled.styled)
            continue;
        const auto patches = stylelook::darkPatchesOnFlat(*styled.photo, *styled.styled);
        EXPECT_GT(patches.flatPixels, 10000) << style << " on the " << fixture;
        EXPECT_LE(patches.share, largestShare) << style << " on the " << fixture;
    }
}

} // namespace
