// Each operation against its formula, pixel by pixel, on small pictures whose
// expected values are computed here.
#include "FilterTestSupport.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/PictureOutput.h"
#include "platform/filters/Vignette.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace filtertests;

namespace {

// Every expectation and check in this file covers this 5×4 size, so every pixel is within two
// steps of a border and the clamped neighbours in fixtureAt come into play on each side.
constexpr int fixtureWidth = 5;
constexpr int fixtureHeight = 4;

// Varied colours, strong edges, and one translucent pixel.
Rgba fixturePixel(int x, int y) {
    // The only translucent pixel sits in the bottom-right corner at alpha 128. It makes the
    // coverage weighting in gradientAt and the straight-colour conversions differ from the opaque
    // case.
    if (x == 4 && y == 3)
        return {40, 90, 120, 128};
    // The multipliers spread colours and create strong steps between neighbours. For example,
    // (0,0) gives {13, 200, 60, 255} and (1,2) gives {232, 153, 223, 255}.
    return {(37 * x + 91 * y + 13) % 256, (151 * x + 29 * y + 200) % 256,
            (73 * x * y + 17 * x + 60) % 256, 255};
}

// Builds the test picture pixel by pixel from fixturePixel, so the expectations can call the same
// function to get each input value.
graphics::ImagePtr fixture() {
    return makeImage(fixtureWidth, fixtureHeight, fixturePixel);
}

// Clamps the coordinates so a neighbour outside the picture repeats the nearest border pixel. For
// example, fixtureAt(-1, 5) is fixturePixel(0, 3). The expected gradients therefore assume the
// border pixel is repeated beyond the edge.
Rgba fixtureAt(int x, int y) {
    return fixturePixel(std::clamp(x, 0, fixtureWidth - 1), std::clamp(y, 0, fixtureHeight - 1));
}

void expectPixels(const graphics::ImagePtr& image, const std::function<Rgba(int, int)>& expected,
                  const std::string& name) {
    // An ASSERT inside a helper returns only from this helper, so a missing or wrongly sized
    // picture fails this case and the calling loop goes on to the next one.
    ASSERT_TRUE(image) << name;
    ASSERT_EQ(image->pixelSize().width, fixtureWidth) << name;
    ASSERT_EQ(image->pixelSize().height, fixtureHeight) << name;
    for (int y = 0; y < fixtureHeight; ++y)
        for (int x = 0; x < fixtureWidth; ++x) {
            // Every pixel and all four channels are compared, with the case name and position in
            // the message so a failure points to one pixel.
            const Rgba got = pixelAt(*image, x, y);
            const Rgba want = expected(x, y);
            // The kernels compute in single precision; allow one 8-bit step.
            EXPECT_NEAR(got.r, want.r, 1) << name << " red at " << x << "," << y;
            EXPECT_NEAR(got.g, want.g, 1) << name << " green at " << x << "," << y;
            EXPECT_NEAR(got.b, want.b, 1) << name << " blue at " << x << "," << y;
            EXPECT_NEAR(got.a, want.a, 1) << name << " alpha at " << x << "," << y;
        }
}

// Applies the same scalar formula to red, green and blue of the straight colour that
// throughStraightColour supplies. f never sees the alpha channel.
Rgba perChannel(Rgba p, const std::function<double(double)>& f) {
    return throughStraightColour(p, [&](Colour c) { return Colour{f(c.r), f(c.g), f(c.b)}; });
}

// Linear interpolation: t = 0 gives a and t = 1 gives b. A t above 1 extrapolates past b, which
// the saturation 1.6 case depends on: mix(l, c, 1.6) = l + 1.6·(c − l).
double mix(double a, double b, double t) {
    return a * (1 - t) + b * t;
}

// Horizontal and vertical edge responses of one pixel. Only the Euclidean magnitude is compared,
// so the signs don't matter: h = 0.3 and v = 0.4 give 0.5.
struct Gradient {
    double horizontal;
    double vertical;
    double magnitude() const { return std::sqrt(horizontal * horizontal + vertical * vertical); }
};

// Over straight luminance; a neighbour counts by its coverage relative to the
// centre's, so a less covered one is drawn towards the centre's luminance.
Gradient gradientAt(int x, int y, double centreWeight) {
    const Rgba centre = fixtureAt(x, y);
    auto l = [&](int px, int py) {
        const Rgba p = fixtureAt(px, py);
        // The neighbour's alpha relative to the centre's, capped at 1. Beside an opaque centre,
        // the corner pixel at alpha 128 weighs about 0.5, so half of its luminance difference
        // counts. A translucent centre gives every more covered neighbour the full weight of 1.
        const double weight = std::min(1.0, unit(p.a) / unit(centre.a));
        // Weight 1 returns the neighbour's own luminance. Weight 0 returns the centre's, which
        // adds nothing to the gradient.
        return luminance(straightColour(centre)) +
               (luminance(straightColour(p)) - luminance(straightColour(centre))) * weight;
    };
    // Right column minus left column, with the middle row scaled by centreWeight. A weight of 2
    // gives the Sobel kernel, used by the sketch, threshold and toon cases. A weight of 1 gives
    // Prewitt. On the left border the clamped left column equals the centre column.
    const double h = (l(x + 1, y - 1) + centreWeight * l(x + 1, y) + l(x + 1, y + 1)) -
                     (l(x - 1, y - 1) + centreWeight * l(x - 1, y) + l(x - 1, y + 1));
    // Bottom row minus top row, weighted the same way. On the top and bottom rows the clamped row
    // repeats the centre row.
    const double v = (l(x - 1, y + 1) + centreWeight * l(x, y + 1) + l(x + 1, y + 1)) -
                     (l(x - 1, y - 1) + centreWeight * l(x, y - 1) + l(x + 1, y - 1));
    return {h, v};
}

// Grey at the coverage of the fixture's pixel (x, y).
Rgba greyAt(int x, int y, double value) {
    // The expected edge outputs are grey at the source pixel's own coverage, so the translucent
    // corner should stay translucent.
    return storedAt({value, value, value}, fixturePixel(x, y).a);
}

// One operation setting on the fixture: a name for failure messages, a runner that returns the
// filtered picture, and the expected pixel at each (x, y).
struct OneInputCase {
    std::string name;
    std::function<graphics::ImagePtr(const graphics::ImagePtr&)> run;
    std::function<Rgba(int, int)> expected;
};

// Each call of the returned runner builds a new Operation and applies configure to it, so no
// setting carries over from one run to another.
template <typename Operation, typename Configure>
std::function<graphics::ImagePtr(const graphics::ImagePtr&)> with(Configure configure) {
    return [configure](const graphics::ImagePtr& image) {
        auto operation = std::make_shared<Operation>();
        configure(*operation);
        return filters::filterImage(image, operation);
    };
}

// Each case's expectation rebuilds its formula from fixturePixel in double precision. expectPixels
// then allows one 8-bit step of difference.
std::vector<OneInputCase> oneInputCases() {
    return {
        {"brightness default", with<filters::BrightnessAdjustment>([](auto&) {}),
         [](int x, int y) {
             // The default brightness must return the picture unchanged, coverage included.
             return fixturePixel(x, y);
         }},
        {"brightness 0.2",
         with<filters::BrightnessAdjustment>([](auto& op) { op.setBrightness(0.2f); }),
         [](int x, int y) {
             // Brightness adds to each straight channel. At (0,0), red 13/255 + 0.2 ≈ 0.251 gives
             // 64, and green 200/255 + 0.2 ≈ 0.984 gives 251.
             return perChannel(fixturePixel(x, y), [](double c) { return c + 0.2; });
         }},
        {"brightness -0.5",
         with<filters::BrightnessAdjustment>([](auto& op) { op.setBrightness(-0.5f); }),
         [](int x, int y) {
             return perChannel(fixturePixel(x, y), [](double c) { return c - 0.5; });
         }},
        {"contrast 1.8", with<filters::ContrastAdjustment>([](auto& op) { op.setContrast(1.8f); }),
         [](int x, int y) {
             // Contrast scales the distance from 0.5. A channel of 0.6 at contrast 1.8 becomes 0.5
             // + 0.1·1.8 = 0.68. At 0.3 it becomes 0.53.
             return perChannel(fixturePixel(x, y), [](double c) { return (c - 0.5) * 1.8 + 0.5; });
         }},
        {"contrast 0.3", with<filters::ContrastAdjustment>([](auto& op) { op.setContrast(0.3f); }),
         [](int x, int y) {
             return perChannel(fixturePixel(x, y), [](double c) { return (c - 0.5) * 0.3 + 0.5; });
         }},
        {"saturation 0 (grey)",
         with<filters::SaturationAdjustment>([](auto& op) { op.setSaturation(0); }),
         [](int x, int y) {
             // Saturation 0 sets all three channels to the pixel's luminance.
             return throughStraightColour(fixturePixel(x, y), [](Colour c) {
                 const double l = luminance(c);
                 return Colour{l, l, l};
             });
         }},
        {"saturation 1.6",
         with<filters::SaturationAdjustment>([](auto& op) { op.setSaturation(1.6f); }),
         [](int x, int y) {
             return throughStraightColour(fixturePixel(x, y), [](Colour c) {
                 const double l = luminance(c);
                 // Saturation above 1 pushes each channel away from the grey of its luminance. For
                 // l = 0.5 and c = 0.7, 0.5 + 1.6·0.2 = 0.82.
                 return Colour{mix(l, c.r, 1.6), mix(l, c.g, 1.6), mix(l, c.b, 1.6)};
             });
         }},
        {"monochrome defaults", with<filters::MonochromeFilter>([](auto&) {}),
         [](int x, int y) {
             // Overlay of the tint by the luminance. Below 0.5 it is 2·l·colour, otherwise a
             // screen. With l = 0.25, the default red 0.6 gives 0.3. The default intensity of 1
             // means the overlay fully replaces the colour.
             return throughStraightColour(fixturePixel(x, y), [](Colour c) {
                 const double l = luminance(c);
                 auto overlay = [l](double colour) {
                     return l < 0.5 ? 2 * l * colour : 1 - 2 * (1 - l) * (1 - colour);
                 };
                 return Colour{overlay(0.6), overlay(0.45), overlay(0.3)};
             });
         }},
        {"monochrome blue at intensity 0.4", with<filters::MonochromeFilter>([](auto& op) {
             // A pure blue tint makes the overlay 0 or 2l − 1 for red and green, and 2l or 1 for
             // blue, depending on the side of 0.5 that l falls on.
             op.setColor({0, 0, 1, 1});
             op.setIntensity(0.4f);
         }),
         [](int x, int y) {
             return throughStraightColour(fixturePixel(x, y), [](Colour c) {
                 const double l = luminance(c);
                 auto overlay = [l](double colour) {
                     return l < 0.5 ? 2 * l * colour : 1 - 2 * (1 - l) * (1 - colour);
                 };
                 // Intensity 0.4 keeps 60% of the original channel and takes 40% of the overlay.
                 return Colour{mix(c.r, overlay(0), 0.4), mix(c.g, overlay(0), 0.4),
                               mix(c.b, overlay(1), 0.4)};
             });
         }},
        {"vignette red from 0.1 to 0.5", with<filters::Vignette>([](auto& op) {
             op.setColor({1, 0, 0, 1});
             op.setStart(0.1f);
             op.setEnd(0.5f);
         }),
         [](int x, int y) {
             // The offset from the picture centre, with each axis measured against its own size.
             // Pixel (0,0) of the 5×4 fixture gives dx = −0.4 and dy = −0.375.
             const double dx = (x + 0.5) / fixtureWidth - 0.5;
             const double dy = (y + 0.5) / fixtureHeight - 0.5;
             // At (0,0) the distance is about 0.548, so t = (0.548 − 0.1) / 0.4 ≈ 1.12, which
             // clamps to 1 and the corner is fully red. Pixel (2,1) has distance 0.125 and t =
             // 0.0625.
             const double t = std::clamp((std::hypot(dx, dy) - 0.1) / 0.4, 0.0, 1.0);
             // Smoothstep of t. At (2,1), 0.0039·2.875 gives an amount of about 0.011, barely
             // tinted.
             const double amount = t * t * (3 - 2 * t);
             return throughStraightColour(fixturePixel(x, y), [amount](Colour c) {
                 // The vignette mixes each straight channel towards its colour, here red (1, 0,
                 // 0).
                 return Colour{mix(c.r, 1, amount), mix(c.g, 0, amount), mix(c.b, 0, amount)};
             });
         }},
        {"sketch edge strength 0.7",
         with<filters::SketchFilter>([](auto& op) { op.setEdgeStrength(0.7f); }),
         [](int x, int y) {
             // The sketch output is white where the picture is flat and grows darker with the
             // Sobel magnitude, scaled by the edge strength.
             return greyAt(x, y, 1 - gradientAt(x, y, 2).magnitude() * 0.7);
         }},
        {"threshold sketch defaults", with<filters::ThresholdSketchFilter>([](auto&) {}),
         [](int x, int y) {
             // Inclusive comparison: a magnitude of exactly 0.25, the default threshold, turns
             // black. The default edge strength of 1 leaves the magnitude unscaled.
             return greyAt(x, y, gradientAt(x, y, 2).magnitude() >= 0.25 ? 0 : 1);
         }},
        {"threshold sketch strength 0.5 threshold 0.6",
         with<filters::ThresholdSketchFilter>([](auto& op) {
             op.setEdgeStrength(0.5f);
             op.setThreshold(0.6f);
         }),
         [](int x, int y) {
             // The strength scales the magnitude before the comparison, so a pixel turns black
             // only where the Sobel magnitude reaches 0.6 / 0.5 = 1.2.
             return greyAt(x, y, gradientAt(x, y, 2).magnitude() * 0.5 >= 0.6 ? 0 : 1);
         }},
        {"Prewitt edge strength 0.8",
         with<filters::PrewittEdgeDetection>([](auto& op) { op.setEdgeStrength(0.8f); }),
         [](int x, int y) {
             // Prewitt weighs the middle row 1, and its output is the other way round from the
             // sketch: black where flat, brighter at edges.
             return greyAt(x, y, gradientAt(x, y, 1).magnitude() * 0.8);
         }},
        {"toon threshold 0.9, 4 levels", with<filters::ToonFilter>([](auto& op) {
             op.setThreshold(0.9f);
             op.setQuantizationLevels(4);
         }),
         [](int x, int y) {
             const Rgba p = fixturePixel(x, y);
             // Toon output is black at strong Sobel edges, keeping the pixel's alpha. Everywhere
             // else each channel is rounded to the nearest of 4 steps: 0.3 becomes floor(1.7) / 4
             // = 0.25.
             if (gradientAt(x, y, 2).magnitude() >= 0.9)
                 return Rgba{0, 0, 0, p.a};
             return perChannel(p, [](double c) { return std::floor(c * 4 + 0.5) / 4; });
         }},
    };
}

// Every case starts from the same fixture. The with runners give each case its own operation.
TEST(FilterOperationMaths, OneInputOperationsFollowTheirFormulas) {
    const auto image = fixture();
    for (const auto& testCase : oneInputCases())
        expectPixels(testCase.run(image), testCase.expected, testCase.name);
}

TEST(FilterOperationMaths, ToonBlackensEdgesAtItsDefaultThresholdAndPosterisesTheRest) {
    // A grey step from 100 to 200: the columns beside it see a magnitude of
    // 4·100/255, far above 0.2; elsewhere there is no gradient.
    const auto step = makeImage(6, 3, [](int x, int) {
        return x < 3 ? Rgba{100, 100, 100, 255} : Rgba{200, 200, 200, 255};
    });
    // This relies on the default threshold 0.2 and the default 10 levels that
    // ParametersHaveTheirDefaults checks.
    const auto result = filters::filterImage(step, std::make_shared<filters::ToonFilter>());
    ASSERT_TRUE(result);
    EXPECT_EQ(pixelAt(*result, 2, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*result, 3, 1), (Rgba{0, 0, 0, 255}));
    // Column 0 sees its clamped left neighbour and column 1, both at 100, so it has no gradient
    // and is only posterised.
    EXPECT_EQ(pixelAt(*result, 0, 1), (Rgba{102, 102, 102, 255})); // floor(3.92 + 0.5) / 10
    EXPECT_EQ(pixelAt(*result, 5, 1), (Rgba{204, 204, 204, 255})); // floor(7.84 + 0.5) / 10
}

// The second picture of the two-input cases, fully opaque. (0,0) gives {20, 100, 200, 255}, and
// blue falls to 80 at x = 4, so it stays in range.
Rgba secondPixel(int x, int y) {
    return {(x * 60 + 20) % 256, (y * 80 + 100) % 256, 200 - x * 30, 255};
}

TEST(FilterOperationMaths, TwoInputOperationsFollowTheirFormulas) {
    const auto first = fixture();
    const auto second = makeImage(fixtureWidth, fixtureHeight, secondPixel);
    struct Case {
        std::string name;
        std::shared_ptr<filters::PointOperation> operation;
        std::function<Rgba(Rgba, Rgba)> expected;
    };
    // The case list holds operation instances, so the configured dissolve is built here, before
    // the list.
    auto dissolve = std::make_shared<filters::DissolveBlend>();
    dissolve->setMix(0.3f);
    const std::vector<Case> cases = {
        {"dissolve default mix", std::make_shared<filters::DissolveBlend>(),
         [](Rgba a, Rgba b) {
             // Dissolve is expected to mix the stored values directly, alpha included. At the
             // translucent corner, alpha mix(128, 255, 0.5) gives about 191.
             return Rgba{
                 stored(mix(unit(a.r), unit(b.r), 0.5)), stored(mix(unit(a.g), unit(b.g), 0.5)),
                 stored(mix(unit(a.b), unit(b.b), 0.5)), stored(mix(unit(a.a), unit(b.a), 0.5))};
         }},
        {"dissolve mix 0.3", dissolve,
         [](Rgba a, Rgba b) {
             return Rgba{
                 stored(mix(unit(a.r), unit(b.r), 0.3)), stored(mix(unit(a.g), unit(b.g), 0.3)),
                 stored(mix(unit(a.b), unit(b.b), 0.3)), stored(mix(unit(a.a), unit(b.a), 0.3))};
         }},
        {"hard light", filters::BasicOperation::make("hardLightBlendFragment", 2),
         [](Rgba backdrop, Rgba source) {
             // Hard light takes the source as the deciding layer. At or below 0.5 it multiplies:
             // backdrop 0.4 with source 0.3 gives 0.24. Above 0.5 it screens.
             auto channel = [](double b, double s) {
                 return s <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
             };
             const Colour b = straightColour(backdrop), s = straightColour(source);
             // The expected alpha is 255 even at the fixture's translucent corner.
             return storedAt({channel(b.r, s.r), channel(b.g, s.g), channel(b.b, s.b)}, 255);
         }},
    };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(testCase.operation) << testCase.name;
        // Each case gets new inputs and sink. Only the operation comes from the case.
        auto firstInput = std::make_shared<filters::PictureInput>(first);
        auto secondInput = std::make_shared<filters::PictureInput>(second);
        // The expectations treat the picture connected first as the first argument: the backdrop,
        // or the side a mix of 0 would return.
        ASSERT_TRUE(filters::connect(firstInput, testCase.operation));
        ASSERT_TRUE(filters::connect(secondInput, testCase.operation));
        graphics::ImagePtr output;
        auto sink = std::make_shared<filters::PictureOutput>();
        sink->setImageAvailableCallback([&](const graphics::ImagePtr& image) { output = image; });
        filters::connect(testCase.operation, sink);
        // Processing only the first input must not produce a picture, because the operation still
        // lacks its second input.
        firstInput->processImage();
        EXPECT_FALSE(output) << testCase.name << " ran with one input";
        // The second input completes the set. The sink's callback then stores the result in output
        // by reference, before expectPixels reads it.
        secondInput->processImage();
        expectPixels(
            output,
            [&](int x, int y) { return testCase.expected(fixturePixel(x, y), secondPixel(x, y)); },
            testCase.name);
    }
}

// Wide rows are rendered in spans: a span must know where it sits in the row,
// both for position-dependent stages and for reading a second input.
TEST(FilterOperationMaths, WideRowsComeOutTheSameInEverySpan) {
    // This width splits each row into more than one span.
    constexpr int wide = 1300;
    // On a solid picture the vignette's result depends only on position, so each row must be the
    // mirror image of itself.
    const auto flat = solidImage(wide, 3, {180, 120, 60, 255});
    const auto texture = makeImage(wide, 3, [](int x, int) {
        return Rgba{x % 256, (x / 5) % 256, 255 - x % 256, 255};
    });

    auto vignette = std::make_shared<filters::Vignette>();
    const auto shaded = filters::filterImage(flat, vignette);
    ASSERT_TRUE(shaded);
    // Compares the middle row's left half with its right half from the far end: column 0 against
    // 1299, column 1 against 1298, and so on.
    for (int x = 0; x < wide / 2; ++x)
        ASSERT_EQ(pixelAt(*shaded, x, 1), pixelAt(*shaded, wide - 1 - x, 1)) << "column " << x;

    // The default mix of 0.5 is used, as in the expected values below.
    auto dissolve = std::make_shared<filters::DissolveBlend>();
    const auto blended = [&] {
        auto first = std::make_shared<filters::PictureInput>(flat);
        auto second = std::make_shared<filters::PictureInput>(texture);
        filters::connect(first, dissolve);
        filters::connect(second, dissolve);
        graphics::ImagePtr result;
        auto sink = std::make_shared<filters::PictureOutput>();
        sink->setImageAvailableCallback([&](const graphics::ImagePtr& image) { result = image; });
        filters::connect(dissolve, sink);
        // The second picture is processed before the first, the reverse of the previous test. The
        // blend must not depend on arrival order, and the flat picture must stay the first input
        // because it was connected first.
        second->processImage();
        first->processImage();
        return result;
    }();
    ASSERT_TRUE(blended);
    // Every column is checked. The texture changes with x, so reading the second input at the
    // wrong offset in any span changes the result.
    for (int x = 0; x < wide; ++x) {
        const Rgba a{180, 120, 60, 255};
        const Rgba b = pixelAt(*texture, x, 1);
        ASSERT_TRUE(closeTo(pixelAt(*blended, x, 1), {stored(mix(unit(a.r), unit(b.r), 0.5)),
                                                      stored(mix(unit(a.g), unit(b.g), 0.5)),
                                                      stored(mix(unit(a.b), unit(b.b), 0.5)), 255}))
            << "column " << x;
    }
}

// Edge pictures are made in bands of rows on several threads, each band
// keeping only the rows around the one it works on, and the stages after an
// edge operation run on each row as it is made. A picture whose rows repeat
// every few rows must give output rows that repeat too, wherever the bands
// start; translucent rows in the pattern exercise the coverage-weighted path
// next to the opaque one.
TEST(FilterOperationMaths, TallEdgePicturesComeOutTheSameInEveryBand) {
    // 160 rows hold many repeats of the 7-row pattern, and a width of 9 keeps each row small.
    constexpr int width = 9;
    constexpr int height = 160;
    constexpr int period = 7;
    const auto striped = makeImage(width, height, [](int x, int y) {
        const int phase = y % period;
        // Every row of phase 3 is translucent, with alpha from 100 up to 180 across the row.
        if (phase == 3)
            return Rgba{20 + 9 * x, 40, 60, 100 + 10 * x};
        return Rgba{(37 * x + 91 * phase) % 256, (151 * x + 29 * phase + 200) % 256,
                    (73 * x * phase + 60) % 256, 255};
    });
    // Connects a picture input through the steps in the given order and then to a sink, and
    // returns what the sink received. The steps are captured once, so each runner reuses the same
    // operation objects.
    auto chainOf = [](std::vector<std::shared_ptr<filters::ImageProcessingOperation>> steps) {
        return [steps](const graphics::ImagePtr& image) {
            auto input = std::make_shared<filters::PictureInput>(image);
            filters::connect(input, steps.front());
            for (std::size_t i = 1; i < steps.size(); ++i)
                filters::connect(steps[i - 1], steps[i]);
            graphics::ImagePtr result;
            auto sink = std::make_shared<filters::PictureOutput>();
            sink->setImageAvailableCallback(
                [&result](const graphics::ImagePtr& image) { result = image; });
            filters::connect(steps.back(), sink);
            input->processImage();
            return result;
        };
    };
    // Factories, so each chain gets its own adjustment instance.
    auto brighter = [] {
        auto op = std::make_shared<filters::BrightnessAdjustment>();
        op->setBrightness(0.1f);
        return op;
    };
    auto saturated = [] {
        auto op = std::make_shared<filters::SaturationAdjustment>();
        op->setSaturation(1.5f);
        return op;
    };
    const struct {
        std::string name;
        std::function<graphics::ImagePtr(const graphics::ImagePtr&)> run;
    } cases[] = {
        {"sketch", chainOf({std::make_shared<filters::SketchFilter>()})},
        {"sketch then brightness",
         chainOf({std::make_shared<filters::SketchFilter>(), brighter()})},
        {"saturation then toon", chainOf({saturated(), std::make_shared<filters::ToonFilter>()})},
        {"toon then saturation", chainOf({std::make_shared<filters::ToonFilter>(), saturated()})},
        {"Prewitt then threshold sketch",
         chainOf({std::make_shared<filters::PrewittEdgeDetection>(),
                  std::make_shared<filters::ThresholdSketchFilter>()})},
    };
    // Each case builds and runs its own chain on the same striped picture.
    for (const auto& testCase : cases) {
        const auto result = testCase.run(striped);
        ASSERT_TRUE(result) << testCase.name;
        // The first and last rows see clamped neighbours; the edge picture of
        // an edge picture repeats from two rows in.
        for (int y = 2; y + period < height - 2; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixelAt(*result, x, y), pixelAt(*result, x, y + period))
                    << testCase.name << " at " << x << "," << y;
    }
}

// A vignette keeps its per-pixel amounts between frames; they must follow every
// change of size, start and end.
TEST(FilterOperationMaths, AVignetteFollowsChangesOfSizeAndEdges) {
    // The same Vignette is reused through every step. A new one, made for each step with the same
    // settings, gives the reference picture.
    auto kept = std::make_shared<filters::Vignette>();
    struct Step {
        int width;
        int height;
        float start;
        float end;
    };
    // The first step matches the defaults. Each later step changes only one thing: the start, then
    // the end, then the picture size.
    for (const Step& step : {Step{9, 7, 0.3f, 0.75f}, Step{9, 7, 0.1f, 0.75f},
                             Step{9, 7, 0.1f, 0.5f}, Step{12, 5, 0.1f, 0.5f}}) {
        kept->setStart(step.start);
        kept->setEnd(step.end);
        auto fresh = std::make_shared<filters::Vignette>();
        fresh->setStart(step.start);
        fresh->setEnd(step.end);
        const auto image = solidImage(step.width, step.height, {200, 150, 100, 255});
        const auto got = filters::filterImage(image, kept);
        const auto want = filters::filterImage(image, fresh);
        ASSERT_TRUE(got && want);
        for (int y = 0; y < step.height; ++y)
            for (int x = 0; x < step.width; ++x)
                ASSERT_EQ(pixelAt(*got, x, y), pixelAt(*want, x, y))
                    << step.width << "x" << step.height << " from " << step.start << " to "
                    << step.end << " at " << x << "," << y;
    }
}

// A lookup table whose every entry holds the given colour of its coordinates:
// tile n = column + 8·row, texel (x, y) within it stands for red x/63, green
// y/63, blue n/63.
graphics::ImagePtr lookupTable(const std::function<Rgba(int r, int g, int b)>& entry) {
    // 8×8 tiles of 64×64 texels. Texel (130, 70) lies in tile 1·8 + 2 = 10, and integer scaling to
    // 0–255 gives red 2·255/63 = 8, green 6·255/63 = 24 and blue 10·255/63 = 40.
    return makeImage(512, 512, [&](int x, int y) {
        const int n = (y / 64) * 8 + x / 64;
        return entry((x % 64) * 255 / 63, (y % 64) * 255 / 63, n * 255 / 63);
    });
}

// Sets the table's picture input and processes it right away, so the filter has its table before
// the picture it filters. The intensity is set last.
std::shared_ptr<filters::LookupFilter> lookupWith(const graphics::ImagePtr& table,
                                                  float intensity) {
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(std::make_shared<filters::PictureInput>(table));
    if (auto picture = lookup->lookupImage())
        picture->processImage();
    lookup->setIntensity(intensity);
    return lookup;
}

TEST(FilterOperationMaths, LookupMapsThroughTheTilesAndMixesByIntensity) {
    const auto image = fixture();
    // The identity table gives each colour back (red and green interpolate
    // within a tile, blue between the two tiles around b·63).
    const auto identity = lookupTable([](int r, int g, int b) { return Rgba{r, g, b, 255}; });
    // Intensity 1 with the identity table gives back each fixture pixel.
    expectPixels(
        filters::filterImage(image, lookupWith(identity, 1)),
        [](int x, int y) { return fixturePixel(x, y); }, "identity lookup");

    const auto inverting = lookupTable([](int r, int g, int b) {
        return Rgba{255 - r, 255 - g, 255 - b, 255};
    });
    expectPixels(
        filters::filterImage(image, lookupWith(inverting, 1)),
        [](int x, int y) { return perChannel(fixturePixel(x, y), [](double c) { return 1 - c; }); },
        "inverting lookup");
    // Intensity 0.25 keeps three quarters of the original and takes a quarter of the inverted
    // colour.
    expectPixels(
        filters::filterImage(image, lookupWith(inverting, 0.25f)),
        [](int x, int y) {
            const Rgba p = fixturePixel(x, y);
            return perChannel(p, [](double c) { return mix(c, 1 - c, 0.25); });
        },
        "inverting lookup at intensity 0.25");
}

TEST(FilterOperationMaths, LookupSwapsChannelsThroughTheRightAxes) {
    // Entry colour = (green, blue, red) of its coordinates: shows that x is red,
    // y is green and the tile index is blue.
    const auto rotating = lookupTable([](int r, int g, int b) { return Rgba{g, b, r, 255}; });
    // Red 255 points to the last texel column and green 0 to the first row. Blue 126 points to
    // 126/255·63 ≈ 31.1, between tiles 31 and 32, whose blue values are 125 and 129.
    const auto image = solidImage(fixtureWidth, fixtureHeight, {255, 0, 126, 255});
    const auto result = filters::filterImage(image, lookupWith(rotating, 1));
    ASSERT_TRUE(result);
    const Rgba p = pixelAt(*result, 0, 0);
    EXPECT_NEAR(p.r, 0, 1);
    EXPECT_NEAR(p.g, 126, 1);
    EXPECT_NEAR(p.b, 255, 1);
}

// A filter with no table set must return the picture unchanged.
TEST(FilterOperationMaths, LookupWithoutTablePassesPicturesThrough) {
    const auto image = fixture();
    auto lookup = std::make_shared<filters::LookupFilter>();
    EXPECT_FALSE(lookup->lookupImage());
    expectPixels(
        filters::filterImage(image, lookup), [](int x, int y) { return fixturePixel(x, y); },
        "lookup without table");
}

TEST(FilterOperationMaths, ParametersHaveTheirDefaults) {
    // The cases above depend on these defaults. Examples are the threshold 0.25 in the threshold
    // sketch case, the toon threshold 0.2 and 10 levels in the step test, and the monochrome tint.
    EXPECT_EQ(filters::BrightnessAdjustment().brightness(), 0.0f);
    EXPECT_EQ(filters::ContrastAdjustment().contrast(), 1.0f);
    EXPECT_EQ(filters::SaturationAdjustment().saturation(), 1.0f);
    EXPECT_EQ(filters::MonochromeFilter().color(), (filters::Color{0.6f, 0.45f, 0.3f, 1}));
    EXPECT_EQ(filters::MonochromeFilter().intensity(), 1.0f);
    EXPECT_EQ(filters::Vignette().color(), filters::Color::black());
    EXPECT_EQ(filters::Vignette().start(), 0.3f);
    EXPECT_EQ(filters::Vignette().end(), 0.75f);
    EXPECT_EQ(filters::SketchFilter().edgeStrength(), 1.0f);
    EXPECT_EQ(filters::ThresholdSketchFilter().threshold(), 0.25f);
    EXPECT_EQ(filters::PrewittEdgeDetection().edgeStrength(), 1.0f);
    EXPECT_EQ(filters::ToonFilter().threshold(), 0.2f);
    EXPECT_EQ(filters::ToonFilter().quantizationLevels(), 10.0f);
    EXPECT_EQ(filters::DissolveBlend().mix(), 0.5f);
    EXPECT_EQ(filters::LookupFilter().intensity(), 1.0f);
}

// The lookup is case-sensitive and also needs the right input count. An empty name gives no
// operation.
TEST(FilterOperationMaths, FragmentFunctionsAreFoundByExactName) {
    EXPECT_TRUE(filters::BasicOperation::make("hardLightBlendFragment", 2));
    EXPECT_FALSE(filters::BasicOperation::make("HardLightBlendFragment", 2));
    EXPECT_FALSE(filters::BasicOperation::make("hardLightBlendFragment", 1));
    EXPECT_FALSE(filters::BasicOperation::make("", 2));
}

// NaN levels, infinite contrast and a vignette whose start equals its end, where the vignette
// case's formula would divide by zero. Only a non-null result is asserted, not its pixels.
TEST(FilterOperationMaths, NonsenseParametersGiveClampedPicturesNotCrashes) {
    const auto image = fixture();
    auto toon = std::make_shared<filters::ToonFilter>();
    toon->setQuantizationLevels(std::nanf(""));
    auto contrast = std::make_shared<filters::ContrastAdjustment>();
    contrast->setContrast(std::numeric_limits<float>::infinity());
    auto vignette = std::make_shared<filters::Vignette>();
    vignette->setStart(0.5f);
    vignette->setEnd(0.5f);
    for (const auto& result :
         {filters::filterImage(image, toon), filters::filterImage(image, contrast),
          filters::filterImage(image, vignette)})
        ASSERT_TRUE(result);
}

} // namespace
