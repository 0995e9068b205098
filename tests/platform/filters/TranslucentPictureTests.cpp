// Operations on translucent pictures: formulas apply to straight colour, colour
// never exceeds alpha, transparent pixels stay colourless, and the edge
// operations draw what a picture shows rather than where it fades out.
#include "FilterTestSupport.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/PictureOutput.h"
#include "platform/filters/Vignette.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace filtertests;

namespace {

// The picture size shared by every image here; coverage is measured from its centre, (24, 20).
constexpr int width = 48;
constexpr int height = 40;
// Columns 30 to 33 form the transparent band; bandEnd is one past the last.
constexpr int bandFirst = 30;
constexpr int bandEnd = 34;

// Opaque in the middle, fading to nothing over eight pixels around a circle,
// with a fully transparent band of columns cutting through the opaque part.
int coverage(int x, int y) {
    // The band is cut out before the circle, so it is transparent even inside the opaque middle.
    if (x >= bandFirst && x < bandEnd)
        return 0;
    // Distance from the pixel's centre to the picture's centre.
    const double distance = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0);
    // Full coverage within distance 12, none beyond 20, linear between: distance 16 gives (20 −
    // 16) / 8 = 0.5, about 128.
    return stored(std::clamp((20.0 - distance) / 8.0, 0.0, 1.0));
}

// True only when this pixel and all eight neighbours, clamped at the border, are fully opaque,
// i.e. away from both the fade and the band.
bool opaqueAwayFromTheBand(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (coverage(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1)) !=
                255)
                return false;
    return true;
}

// Straight colour of a photograph-like picture: gradients, texture, a disc.
Rgba photoColour(int x, int y) {
    // A flat yellow disc of radius 6 centred at (18, 14) puts sharp edges inside the opaque
    // region.
    const bool disc = std::hypot(x - 18.0, y - 14.0) < 6;
    // Noise of 0...22 adds texture; no channel exceeds 190 (green at 90 + 78 + 22), so none clips
    // at 255.
    const int noise = (x * 7919 + y * 104729) % 23;
    if (disc)
        return {220, 200, 40, 255};
    return {120 + x + noise, 90 + 2 * y + noise, 60 + 3 * x % 90 + noise, 255};
}

// Multiplies each colour channel by alpha on the 0...1 scale and stores it: 200 at alpha 128 gives
// about 100. Alpha is kept as given.
Rgba premultiplied(Rgba straight, int alpha) {
    auto times = [alpha](int c) {
        return stored(unit(c) * unit(alpha));
    };
    return {times(straight.r), times(straight.g), times(straight.b), alpha};
}

// Premultiplies the given straight colour by the coverage pattern, so every translucent picture
// here shares the same fade and band.
graphics::ImagePtr translucent(const std::function<Rgba(int, int)>& colour) {
    return makeImage(width, height,
                     [&](int x, int y) { return premultiplied(colour(x, y), coverage(x, y)); });
}

// The same colours at full alpha, the reference the translucent results are measured against.
graphics::ImagePtr opaque(const std::function<Rgba(int, int)>& colour) {
    return makeImage(width, height, colour);
}

// The straight colour of a stored pixel, 0...255 (black where transparent).
struct Straight {
    // Kept as doubles so recovering straight colour adds no rounding of its own.
    double r, g, b;
};

// Divides alpha back out: stored 100 at alpha 128 gives 100 × 255 / 128 ≈ 199.2.
Straight straightOf(Rgba p) {
    if (p.a == 0)
        return {0, 0, 0};
    const double scale = 255.0 / p.a;
    return {p.r * scale, p.g * scale, p.b * scale};
}

// A 512x512 table of 8x8 tiles, each 64x64: the tile index gives the blue level, and the column
// and row inside a tile give the red and green levels, each 0...63 spread over 0...255.
graphics::ImagePtr lookupTable(const std::function<Rgba(int r, int g, int b)>& entry) {
    return makeImage(512, 512, [&](int x, int y) {
        // E.g. pixel (70, 130) lies in tile 2 × 8 + 1 = 17, so blue is 17 × 255 / 63 = 68, red 6 ×
        // 255 / 63 = 24 and green 2 × 255 / 63 = 8, in integer division.
        const int n = (y / 64) * 8 + x / 64;
        return entry((x % 64) * 255 / 63, (y % 64) * 255 / 63, n * 255 / 63);
    });
}

using Filtering = std::function<graphics::ImagePtr(const graphics::ImagePtr&)>;

// Each call builds and configures a fresh operation, so a case can run on several images without
// sharing state.
template <typename Operation> Filtering with(std::function<void(Operation&)> configure) {
    return [configure](const graphics::ImagePtr& image) {
        auto operation = std::make_shared<Operation>();
        configure(*operation);
        return filters::filterImage(image, operation);
    };
}

Filtering invertingLookup() {
    // Each entry stores the inverse of its own colour, so the table inverts.
    const auto table = lookupTable([](int r, int g, int b) {
        return Rgba{255 - r, 255 - g, 255 - b, 255};
    });
    return [table](const graphics::ImagePtr& image) {
        auto lookup = std::make_shared<filters::LookupFilter>();
        lookup->setLookupImage(std::make_shared<filters::PictureInput>(table));
        // Processed once here, so the table has its frame before the first picture is filtered.
        lookup->lookupImage()->processImage();
        lookup->setIntensity(0.8f);
        return filters::filterImage(image, lookup);
    };
}

// The image as a blend's first input over the second picture.
Filtering blendedWith(std::function<std::shared_ptr<filters::ImageProcessingOperation>()> make,
                      graphics::ImagePtr second) {
    // The operation and both inputs are made per call; the second picture is processed first, so
    // the image's pass completes the blend and the callback fills result.
    return [make, second](const graphics::ImagePtr& image) {
        auto operation = make();
        auto first = std::make_shared<filters::PictureInput>(image);
        auto other = std::make_shared<filters::PictureInput>(second);
        filters::connect(first, operation);
        filters::connect(other, operation);
        graphics::ImagePtr result;
        auto sink = std::make_shared<filters::PictureOutput>();
        sink->setImageAvailableCallback([&](const graphics::ImagePtr& image) { result = image; });
        filters::connect(operation, sink);
        other->processImage();
        first->processImage();
        return result;
    };
}

struct OperationCase {
    std::string name;
    Filtering run;
    // Whether the operation must leave alpha equal to coverage; false for the blends, which take a
    // second picture.
    bool keepsAlpha;
    // How far a formula stretches differences of its input, for tolerances.
    double gain;
};

// Per-pixel formulas, each compared against its own result on the opaque photo; the gains feed the
// tolerance.
std::vector<OperationCase> pointCases() {
    return {
        {"brightness 0.3",
         with<filters::BrightnessAdjustment>([](auto& op) { op.setBrightness(0.3f); }), true, 1},
        {"contrast 1.8", with<filters::ContrastAdjustment>([](auto& op) { op.setContrast(1.8f); }),
         true, 1.8},
        {"saturation 1.6",
         with<filters::SaturationAdjustment>([](auto& op) { op.setSaturation(1.6f); }), true, 2.2},
        {"monochrome", with<filters::MonochromeFilter>([](auto&) {}), true, 2},
        {"vignette white",
         with<filters::Vignette>([](auto& op) { op.setColor(filters::Color::white()); }), true, 1},
        {"lookup", invertingLookup(), true, 1},
    };
}

// Edge operations and blends have no per-pixel reference, so their gain is 0 and they join only
// the alpha and colour test and the edge comparison.
std::vector<OperationCase> allCases() {
    auto cases = pointCases();
    const std::vector<OperationCase> others = {
        {"sketch", with<filters::SketchFilter>([](auto&) {}), true, 0},
        {"threshold sketch", with<filters::ThresholdSketchFilter>([](auto&) {}), true, 0},
        {"Prewitt", with<filters::PrewittEdgeDetection>([](auto&) {}), true, 0},
        {"toon", with<filters::ToonFilter>([](auto&) {}), true, 0},
        {"dissolve over a translucent picture",
         blendedWith([] { return std::make_shared<filters::DissolveBlend>(); },
                     translucent([](int x, int y) {
                         return Rgba{x * 5, 255 - y * 6, 128, 255};
                     })),
         false, 0},
        {"hard light",
         blendedWith([] { return filters::BasicOperation::make("hardLightBlendFragment", 2); },
                     opaque([](int x, int) {
                         return Rgba{x * 5, 200, 90, 255};
                     })),
         false, 0},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    return cases;
}

TEST(TranslucentPictures, EveryOperationKeepsColourWithinAlphaAndTransparencyColourless) {
    const auto photo = translucent(photoColour);
    for (const auto& c : allCases()) {
        const auto result = c.run(photo);
        ASSERT_TRUE(result) << c.name;
        int invalid = 0, tinted = 0, alphaChanged = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba p = pixelAt(*result, x, y);
                // Counts pixels whose premultiplied colour exceeds alpha, which no straight colour
                // can produce.
                invalid += p.r > p.a || p.g > p.a || p.b > p.a;
                if (c.keepsAlpha) {
                    alphaChanged += p.a != coverage(x, y);
                    // Where coverage is 0, the pixel must stay all zero.
                    tinted += coverage(x, y) == 0 && p != Rgba{0, 0, 0, 0};
                }
            }
        EXPECT_EQ(invalid, 0) << c.name << ": pixels whose colour exceeds their alpha";
        EXPECT_EQ(alphaChanged, 0) << c.name << ": pixels whose alpha changed";
        EXPECT_EQ(tinted, 0) << c.name << ": transparent pixels that picked up colour";
    }
}

TEST(TranslucentPictures, PointFormulasApplyToStraightColour) {
    const auto photo = translucent(photoColour);
    const auto solid = opaque(photoColour);
    for (const auto& c : pointCases()) {
        const auto result = c.run(photo);
        const auto reference = c.run(solid);
        ASSERT_TRUE(result && reference) << c.name;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int a = coverage(x, y);
                // Below alpha 32 the tolerance grows past about nine steps and says little, so
                // those pixels are skipped.
                if (a < 32)
                    continue;
                // Storing straight colour at alpha a loses up to 127.5 / a of
                // it, once on the way in (stretched by the formula) and once out.
                const double tolerance = (c.gain + 1) * 127.5 / a + 1;
                const Straight got = straightOf(pixelAt(*result, x, y));
                const Rgba want = pixelAt(*reference, x, y);
                EXPECT_NEAR(got.r, want.r, tolerance) << c.name << " at " << x << "," << y;
                EXPECT_NEAR(got.g, want.g, tolerance) << c.name << " at " << x << "," << y;
                EXPECT_NEAR(got.b, want.b, tolerance) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(TranslucentPictures, WhereAPictureFadesOrStopsNoLineIsDrawn) {
    // A plain colour (each channel in the middle of a toon level) fading out
    // and cut by a transparent band: nothing in it is an edge.
    const Rgba plainColour{102, 153, 51, 255};
    const auto plain = translucent([&](int, int) { return plainColour; });
    struct Case {
        std::string name;
        Filtering run;
    };
    const std::vector<Case> cases = {
        {"sketch", with<filters::SketchFilter>([](auto&) {})},
        {"threshold sketch", with<filters::ThresholdSketchFilter>([](auto&) {})},
        {"Prewitt", with<filters::PrewittEdgeDetection>([](auto&) {})},
        {"toon", with<filters::ToonFilter>([](auto&) {})},
    };
    for (const auto& c : cases) {
        const auto result = c.run(plain);
        // The same colour at full alpha gives each edge operation's output for a flat colour with
        // no border at all.
        const auto reference = c.run(solidImage(width, height, plainColour));
        ASSERT_TRUE(result && reference) << c.name;
        int lines = 0, largest = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // What the opaque picture gives, at this pixel's coverage.
                const Rgba want = premultiplied(pixelAt(*reference, x, y), coverage(x, y));
                const Rgba got = pixelAt(*result, x, y);
                // Rounding the straight colour at low coverage moves a stored
                // value by a few steps at most; a line moves it by up to alpha.
                const int off = std::max(
                    {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
                largest = std::max(largest, off);
                // A difference above 3 counts as a line; largest is kept so the message shows how
                // far off the worst pixel was.
                lines += off > 3;
            }
        EXPECT_EQ(lines, 0) << c.name << ": pixels drawn along the picture's border (largest "
                            << "difference " << largest << ")";
    }
}

TEST(TranslucentPictures, EdgesOfWhatThePictureShowsMatchTheOpaquePicture) {
    const auto photo = translucent(photoColour);
    const auto solid = opaque(photoColour);
    for (const auto& c : allCases()) {
        // Only these three edge cases are checked here; threshold sketch, the point formulas and
        // the blends are skipped.
        if (c.name != "sketch" && c.name != "Prewitt" && c.name != "toon")
            continue;
        const auto result = c.run(photo);
        const auto reference = c.run(solid);
        ASSERT_TRUE(result && reference) << c.name;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Only pixels whose whole 3x3 neighbourhood is opaque are compared, and there they
                // must match the opaque result exactly.
                if (opaqueAwayFromTheBand(x, y)) {
                    EXPECT_EQ(pixelAt(*result, x, y), pixelAt(*reference, x, y))
                        << c.name << " at " << x << "," << y;
                }
            }
    }
}

// A saved translucent result reads back as the picture that was delivered:
// colour above alpha could not be written straight and came back washed out.
TEST(TranslucentPictures, ASavedResultReadsBackUnchanged) {
    auto brightness = std::make_shared<filters::BrightnessAdjustment>();
    brightness->setBrightness(0.3f);
    auto input = std::make_shared<filters::PictureInput>(translucent(photoColour));
    auto output = std::make_shared<filters::PictureOutput>();
    graphics::ImagePtr delivered;
    output->setImageAvailableCallback([&](const graphics::ImagePtr& image) { delivered = image; });
    const auto path = foundation::homeDirectory() / "translucent.png";
    // Starts as a message so a callback that never runs fails the check.
    std::optional<std::string> error = "not called";
    output->saveNextFrameToURL(foundation::Url::fileURL(path), filters::PictureFileFormat::png,
                               [&](const std::optional<std::string>& e) { error = e; });
    filters::connect(input, brightness);
    filters::connect(brightness, output);
    input->processImage();
    ASSERT_EQ(error, std::nullopt);
    ASSERT_TRUE(delivered);
    const auto decoded = graphics::decodeImageFile(path);
    ASSERT_TRUE(decoded) << decoded.error().message;
    // Every decoded byte must equal the delivered one, including where the brightened colour sits
    // close to alpha.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(pixelAt(*decoded.value(), x, y), pixelAt(*delivered, x, y)) << x << "," << y;
}

} // namespace
