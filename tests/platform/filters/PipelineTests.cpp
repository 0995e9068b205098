// How pictures flow: connection order, stretching, groups, outputs, saving,
// disconnection, orientation, and the fusion of per-pixel stages.
#include "FilterTestSupport.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/OperationGroup.h"
#include "platform/filters/PictureOutput.h"
#include "platform/filters/Vignette.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace filtertests;

namespace {

// Collects every picture an output delivers.
struct Collector {
    // The output each test connects to; its flag is the one the constructor passes on, so
    // Collector(true) keeps just the first delivered frame.
    std::shared_ptr<filters::PictureOutput> output;
    // Held through a shared pointer so the callback can own a copy of it: the vector it fills is
    // the one this struct reads even after the Collector is copied or moved, and it outlives the
    // Collector for as long as the output keeps the callback.
    std::shared_ptr<std::vector<graphics::ImagePtr>> images =
        std::make_shared<std::vector<graphics::ImagePtr>>();

    explicit Collector(bool onlyCaptureNextFrame = false)
        : output(std::make_shared<filters::PictureOutput>(onlyCaptureNextFrame)) {
        // The lambda captures the shared pointer by value rather than this, for the reason given
        // at the images field; pictures are appended in delivery order, so front() is the first
        // frame and back() the latest.
        output->setImageAvailableCallback(
            [images = images](const graphics::ImagePtr& image) { images->push_back(image); });
    }
};

// Connects `first` then `second` to a two-input operation, processes them in that
// order and returns every picture the operation delivered.
std::vector<graphics::ImagePtr>
runTwoInputs(const std::shared_ptr<filters::ImageProcessingOperation>& operation,
             const std::shared_ptr<filters::PictureInput>& first,
             const std::shared_ptr<filters::PictureInput>& second) {
    // Connection order fixes the input slot: first takes the operation's input 0 and second its
    // input 1, whatever order they are processed in afterwards.
    filters::connect(first, operation);
    filters::connect(second, operation);
    // The sink is local, so its output is connected only for this call; the pictures are returned
    // as a copy of its vector.
    Collector sink;
    filters::connect(operation, sink.output);
    // Processing follows connection order. The tests that call this expect one picture back, so
    // the operation delivers when the second call gives it both frames, not before.
    first->processImage();
    second->processImage();
    return *sink.images;
}

// Two opaque solid fills used across the tests; dissolving them at an even mix gives (125, 120,
// 145), the value checked further down.
const Rgba dark{50, 60, 70, 255};
const Rgba light{200, 180, 220, 255};

// Each colour channel brightened by `amount` (0...1 scale), as stored.
Rgba perChannelStored(Rgba p, double amount) {
    // Each channel goes to the 0...1 scale, gets the amount added and is stored again; alpha
    // passes through. With amount 0.2 each channel rises by about 51 steps, so dark becomes about
    // (101, 111, 121, 255).
    return {stored(unit(p.r) + amount), stored(unit(p.g) + amount), stored(unit(p.b) + amount),
            p.a};
}

int hardLight(int backdrop, int source) {
    const double b = unit(backdrop), s = unit(source);
    return stored(s <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s));
}

// Runs both connection orders; since hard light gives about 166 one way and 78 the other on the
// red channel, the result shows which picture became input 0.
TEST(FilterPipeline, TheFirstConnectedPictureIsTheBlendsFirstInput) {
    for (const bool darkFirst : {true, false}) {
        // Fresh operations each pass: a blend from the previous pass would already have both
        // inputs taken, and a third connect is refused, as a later test checks.
        auto blend = filters::BasicOperation::make("hardLightBlendFragment", 2);
        auto darkInput = std::make_shared<filters::PictureInput>(solidImage(2, 2, dark));
        auto lightInput = std::make_shared<filters::PictureInput>(solidImage(2, 2, light));
        filters::connect(darkFirst ? darkInput : lightInput, blend);
        filters::connect(darkFirst ? lightInput : darkInput, blend);
        Collector sink;
        filters::connect(blend, sink.output);
        // Processing order is the same in both passes, so any difference in the result comes from
        // connection order alone.
        darkInput->processImage();
        lightInput->processImage();
        ASSERT_EQ(sink.images->size(), 1u);
        // The first-connected picture is the backdrop b in hardLight and the second the source s.
        const Rgba backdrop = darkFirst ? dark : light;
        const Rgba source = darkFirst ? light : dark;
        EXPECT_TRUE(closeTo(pixelAt(*sink.images->front(), 0, 0),
                            {hardLight(backdrop.r, source.r), hardLight(backdrop.g, source.g),
                             hardLight(backdrop.b, source.b), 255}))
            << (darkFirst ? "dark first" : "light first");
    }
}

TEST(FilterPipeline, ASecondInputOfAnotherSizeIsStretchedOverTheFirst) {
    // Mix 1 shows the second input alone, stretched over the first's 4x2.
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(1);
    auto first = std::make_shared<filters::PictureInput>(solidImage(4, 2, dark));
    auto second = std::make_shared<filters::PictureInput>(makeImage(2, 1, [](int x, int) {
        // The left pixel of the second input is black and the right one (200, 100, 40), so each
        // output pixel is that colour scaled by how far its sample point lies from the left pixel
        // toward the right one.
        return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{200, 100, 40, 255};
    }));
    const auto images = runTwoInputs(blend, first, second);
    ASSERT_EQ(images.size(), 1u);
    const auto& image = *images.front();
    // The output takes the first input's 4x2 size, not the second's 2x1.
    EXPECT_EQ(image.pixelSize(), (graphics::Size{4, 2}));
    // Output centres x + 0.5 over 4 map to source x (x + 0.5) / 2 − 0.5:
    // −0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
    const double weights[] = {0, 0.25, 0.75, 1};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(closeTo(pixelAt(image, x, y),
                                {stored(weights[x] * 200 / 255), stored(weights[x] * 100 / 255),
                                 stored(weights[x] * 40 / 255), 255}))
                << x << "," << y;
}

// The stripes alternate black and 200 grey; squeezed from 4 to 2 columns, each output pixel must
// be the mean of one black and one grey stripe, (0 + 200) / 2 = 100.
TEST(FilterPipeline, ASmoothlyScaledSecondInputIsAveragedWhenShrunk) {
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(1);
    auto first = std::make_shared<filters::PictureInput>(solidImage(2, 1, dark));
    auto stripes = makeImage(4, 1, [](int x, int) {
        return x % 2 ? Rgba{200, 200, 200, 255} : Rgba{0, 0, 0, 255};
    });
    // True as the second argument is what this test calls a smoothly scaled input; the exact
    // checks below require the two stripes under each output pixel to be averaged.
    auto second = std::make_shared<filters::PictureInput>(stripes, true);
    const auto images = runTwoInputs(blend, first, second);
    ASSERT_EQ(images.size(), 1u);
    // Exact equality, so the average must come out at 100 with no rounding slack.
    EXPECT_EQ(pixelAt(*images.front(), 0, 0), (Rgba{100, 100, 100, 255}));
    EXPECT_EQ(pixelAt(*images.front(), 1, 0), (Rgba{100, 100, 100, 255}));
}

TEST(FilterPipeline, ATextureProcessedOnceKeepsFeedingTheBlend) {
    auto blend = std::make_shared<filters::DissolveBlend>();
    {
        // The blend still lacks its second input, so nothing is delivered here; the frame lands at
        // input 0 and stays there after this PictureInput goes out of scope.
        auto texture = std::make_shared<filters::PictureInput>(solidImage(3, 3, light));
        filters::connect(texture, blend);
        texture->processImage();
    } // the texture's source is gone; its frame stays at input 0
    auto picture = std::make_shared<filters::PictureInput>(solidImage(3, 3, dark));
    // Input 0 is still occupied by the kept frame, so the photo becomes input 1.
    filters::connect(picture, blend);
    Collector sink;
    filters::connect(blend, sink.output);
    // Each pass reuses the one kept texture frame, so two calls yield two pictures.
    picture->processImage();
    picture->processImage();
    ASSERT_EQ(sink.images->size(), 2u);
    // The expected colour is the channel mean of light and dark, e.g. (200 + 50) / 2 = 125, which
    // is what this blend's default mix gives.
    EXPECT_TRUE(closeTo(pixelAt(*sink.images->back(), 1, 1),
                        {stored(unit(125)), stored(unit(120)), stored(unit(145)), 255}));
}

// Several per-pixel stages also work on stored bytes while a row has been
// through no float stage yet. Put behind a stage that changes nothing but
// has only the float kernel, the same stages run on floats; both must give
// the same pixels, on every channel value, where formulas clamp, and on rows
// with translucent pixels (which go the float way).
TEST(FilterPipeline, StagesOnStoredBytesGiveWhatTheFloatStagesGive) {
    // Red runs 0...255 across the 256 columns so every byte value meets each stage; colours are
    // premultiplied by alpha, which is 90 only at column 100 of rows 20 to 23, so those four rows
    // each carry one translucent pixel and the first twenty carry none.
    const auto photo = makeImage(256, 24, [](int x, int y) {
        const int alpha = y >= 20 && x == 100 ? 90 : 255;
        return Rgba{x * alpha / 255, (x * 7 + y * 31) % 256 * alpha / 255,
                    (255 - x + y * 11) % 256 * alpha / 255, alpha};
    });
    // The texture is itself translucent, alpha falling by 3 per column, and its 13x9 size differs
    // from the photo's, so it is stretched as the blend's second input.
    const auto texture = makeImage(13, 9, [](int x, int y) {
        return Rgba{x * 19, y * 28, 200 - x * 5, 255 - x * 3};
    });
    // Built afresh for each run so the two chains share no operation or setting.
    auto makeSteps = [] {
        auto brightness = std::make_shared<filters::BrightnessAdjustment>();
        brightness->setBrightness(0.3f);
        auto contrast = std::make_shared<filters::ContrastAdjustment>();
        contrast->setContrast(1.7f);
        auto saturation = std::make_shared<filters::SaturationAdjustment>();
        saturation->setSaturation(2.2f);
        auto vignette = std::make_shared<filters::Vignette>();
        vignette->setColor({0.9f, 0.2f, 0.5f, 1});
        vignette->setStart(0.1f);
        auto blend = std::make_shared<filters::DissolveBlend>();
        blend->setMix(0.35f);
        return std::vector<std::shared_ptr<filters::ImageProcessingOperation>>{
            brightness, contrast, saturation, vignette, blend};
    };
    auto run = [&](bool behindFloatStage) {
        auto picture = std::make_shared<filters::PictureInput>(photo);
        auto steps = makeSteps();
        if (behindFloatStage) {
            // Intensity 0 makes this the stage that changes nothing; placed first, it puts every
            // stage after it on floats.
            auto unchanged = std::make_shared<filters::MonochromeFilter>();
            unchanged->setIntensity(0);
            steps.insert(steps.begin(), unchanged);
        }
        filters::connect(picture, steps[0]);
        for (std::size_t i = 1; i < steps.size(); ++i)
            filters::connect(steps[i - 1], steps[i]);
        auto texturePicture = std::make_shared<filters::PictureInput>(texture);
        // The last step is the blend, so the texture takes its input 1 behind the chained photo.
        filters::connect(texturePicture, steps.back());
        Collector sink;
        filters::connect(steps.back(), sink.output);
        // The texture goes first so its frame is waiting; the photo's pass then completes the
        // blend and is the one delivery.
        texturePicture->processImage();
        picture->processImage();
        // An empty sink returns null, which the assertion below reports instead of dereferencing.
        return sink.images->empty() ? nullptr : sink.images->front();
    };
    const auto onBytes = run(false);
    const auto onFloats = run(true);
    ASSERT_TRUE(onBytes && onFloats);
    // ASSERT rather than EXPECT, so the first mismatching pixel stops the test instead of logging
    // thousands.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(pixelAt(*onBytes, x, y), pixelAt(*onFloats, x, y)) << x << "," << y;
}

// An edge operation hands the blend after it its opaque grey rows as grey
// levels, which the blend mixes without unpacking them. The result must be
// what blending the stored edge picture gives, for each grey kind, for mixes
// inside and outside 0...1, with a stage after the blend or none, across
// spans of a wide row, and on rows near translucent pixels (which go the
// stored-pixel way).
TEST(FilterPipeline, EdgeRowsBlendedAsTheyAreMadeGiveWhatTheStoredEdgePictureGives) {
    // Translucent pixels, alpha 120, sit at columns 5, 102, 199, 296, 393, 490 and 587 of rows 20
    // to 22, with colours premultiplied by that alpha; every other pixel is opaque.
    const auto photo = makeImage(600, 30, [](int x, int y) {
        const int alpha = y >= 20 && y < 23 && x % 97 == 5 ? 120 : 255;
        return Rgba{(x * 37 + y * 11) % 256 * alpha / 255, (x * 5 + y * 71) % 256 * alpha / 255,
                    (x * y * 13) % 256 * alpha / 255, alpha};
    });
    // A translucent texture, alpha dropping by 20 per row, stretched from 11x7 as the blend's
    // second input.
    const auto texture = makeImage(11, 7, [](int x, int y) {
        return Rgba{x * 20, y * 35, 255 - x * 9, 255 - y * 20};
    });
    // One configuration: a label for failure messages, a factory for a fresh edge operation, the
    // blend's mix, and whether a brightness stage follows the blend.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<filters::ImageProcessingOperation>()> edge;
        float mix;
        bool brightenAfter;
    };
    // Factories rather than operations, since each case wires one edge operation into the chain
    // and runs another through filterImage.
    const auto sketch = [] {
        return std::make_shared<filters::SketchFilter>();
    };
    const auto threshold = [] {
        return std::make_shared<filters::ThresholdSketchFilter>();
    };
    const auto prewitt = [] {
        return std::make_shared<filters::PrewittEdgeDetection>();
    };
    const Case cases[] = {
        {"sketch 0.3", sketch, 0.3f, false},
        {"sketch 0.3, brightened", sketch, 0.3f, true},
        {"sketch 1", sketch, 1.0f, false},
        {"sketch 1.6", sketch, 1.6f, false},
        {"sketch -0.4, brightened", sketch, -0.4f, true},
        {"threshold sketch 0.45", threshold, 0.45f, false},
        {"Prewitt 0.7", prewitt, 0.7f, true},
    };
    // The same factory serves the chained stage and the reference, so both brighten by 0.1.
    auto brightness = [] {
        auto operation = std::make_shared<filters::BrightnessAdjustment>();
        operation->setBrightness(0.1f);
        return operation;
    };
    for (const Case& c : cases) {
        // Captures c by reference, so each call builds a blend with this case's mix; two are made,
        // one chained and one for the reference.
        auto blend = [&] {
            auto operation = std::make_shared<filters::DissolveBlend>();
            operation->setMix(c.mix);
            return operation;
        };
        // Edge, blend and brightness in one chain.
        auto picture = std::make_shared<filters::PictureInput>(photo);
        auto edge = c.edge();
        auto chainedBlend = blend();
        filters::connect(picture, edge);
        // The edge operation takes input 0 of the blend and the texture input 1, the same slots
        // the reference gives them.
        filters::connect(edge, chainedBlend);
        auto texturePicture = std::make_shared<filters::PictureInput>(texture);
        filters::connect(texturePicture, chainedBlend);
        // Whatever ends the chain feeds the sink: the blend itself, or the brightness stage after
        // it.
        std::shared_ptr<filters::ImageProcessingOperation> last = chainedBlend;
        if (c.brightenAfter) {
            last = brightness();
            filters::connect(chainedBlend, last);
        }
        Collector sink;
        filters::connect(last, sink.output);
        // Texture first, so the photo's pass is what completes the blend.
        texturePicture->processImage();
        picture->processImage();
        ASSERT_EQ(sink.images->size(), 1u) << c.name;

        // The stored edge picture blended, then brightened.
        const auto edgePicture = filters::filterImage(photo, c.edge());
        ASSERT_TRUE(edgePicture) << c.name;
        // runTwoInputs connects the edge picture first and the texture second, mirroring the
        // chain's input slots.
        const auto blended =
            runTwoInputs(blend(), std::make_shared<filters::PictureInput>(edgePicture),
                         std::make_shared<filters::PictureInput>(texture));
        ASSERT_EQ(blended.size(), 1u) << c.name;
        // Brightened only for cases whose chain had that stage; otherwise the blended picture
        // itself is the reference.
        const auto expected =
            c.brightenAfter ? filters::filterImage(blended.front(), brightness()) : blended.front();
        ASSERT_TRUE(expected) << c.name;

        const auto& fused = *sink.images->front();
        // Exact byte equality over all 600x30 pixels, stopping at the first difference.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 600; ++x)
                ASSERT_EQ(pixelAt(fused, x, y), pixelAt(*expected, x, y))
                    << c.name << " at " << x << "," << y;
    }
}

// An edge operation's output is made when it is rendered, so a blend that
// keeps it at an input makes it again for every new texture. Each time it
// must be the edge picture of the photo as it was, and one frame handed to
// two targets must give both the same edge picture.
TEST(FilterPipeline, AnEdgePictureKeptAtAnInputComesOutTheSameEveryTime) {
    // An opaque 23x31 picture with varied channels, so the sketch has edges to draw.
    const auto photo = makeImage(23, 31, [](int x, int y) {
        return Rgba{(x * 41 + y * 7) % 256, (x * 3 + y * 67) % 256, (x * y * 5) % 256, 255};
    });
    // The reference sketch comes from its own operation, independent of the chain under test.
    const auto sketched = filters::filterImage(photo, std::make_shared<filters::SketchFilter>());
    ASSERT_TRUE(sketched);

    auto picture = std::make_shared<filters::PictureInput>(photo);
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(0); // the blend shows its first input, the sketch
    filters::connect(picture, sketch);
    filters::connect(sketch, blend);
    Collector sketches;
    // The sketch now has two targets, the blend and this collector, so its single frame is handed
    // to both.
    filters::connect(sketch, sketches.output);
    Collector blended;
    filters::connect(blend, blended.output);
    // The photo is processed once; the sketch delivers to the collector once, and its frame stays
    // at the blend's input 0.
    picture->processImage();
    for (const Rgba colour : {dark, light}) {
        // Each texture becomes the blend's input 1, and its processing makes the blend render
        // again with the kept sketch frame.
        auto texture = std::make_shared<filters::PictureInput>(solidImage(5, 5, colour));
        filters::connect(texture, blend);
        texture->processImage();
        // Frees input 1 so the next texture can connect; with both inputs taken, a further connect
        // is refused.
        texture->removeAllTargets();
    }

    ASSERT_EQ(sketches.images->size(), 1u);
    // One picture per texture, each showing the sketch because the mix is 0.
    ASSERT_EQ(blended.images->size(), 2u);
    for (const auto& image :
         {sketches.images->front(), blended.images->front(), blended.images->back()})
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(pixelAt(*image, x, y), pixelAt(*sketched, x, y)) << x << "," << y;
}

// The closure receives the group's own input and output ends and wires brightness, then contrast,
// between them; filterImage then drives the group like a single operation.
TEST(FilterPipeline, AnOperationGroupRunsTheChainItsClosureWires) {
    auto brightness = std::make_shared<filters::BrightnessAdjustment>();
    brightness->setBrightness(0.1f);
    auto contrast = std::make_shared<filters::ContrastAdjustment>();
    contrast->setContrast(2);
    auto group = std::make_shared<filters::OperationGroup>();
    group->configureGroup([&](const auto& input, const auto& output) {
        filters::connect(input, brightness);
        filters::connect(brightness, contrast);
        filters::connect(contrast, output);
    });
    const auto result = filters::filterImage(solidImage(2, 2, dark), group);
    ASSERT_TRUE(result);
    // The brightened value is stored before contrast applies, as in two separate passes: dark.r =
    // 50 rises by 0.1 to about 76, and contrast 2 maps it to (76/255 − 0.5) × 2 + 0.5 ≈ 0.096,
    // about 24.
    auto expected = [](int c) {
        return stored((unit(stored(unit(c) + 0.1)) - 0.5) * 2 + 0.5);
    };
    EXPECT_TRUE(closeTo(pixelAt(*result, 1, 1),
                        {expected(dark.r), expected(dark.g), expected(dark.b), 255}));

    // A group whose closure joins its input straight to its output must return the picture
    // unchanged, byte for byte.
    auto passThrough = std::make_shared<filters::OperationGroup>();
    passThrough->configureGroup(
        [](const auto& input, const auto& output) { filters::connect(input, output); });
    const auto same = filters::filterImage(solidImage(2, 2, dark), passThrough);
    ASSERT_TRUE(same);
    EXPECT_EQ(pixelAt(*same, 0, 0), dark);
}

TEST(FilterPipeline, GroupsConnectLikeOperations) {
    auto group = std::make_shared<filters::OperationGroup>();
    group->configureGroup(
        [](const auto& input, const auto& output) { filters::connect(input, output); });
    auto picture = std::make_shared<filters::PictureInput>(solidImage(2, 2, dark));
    // The first connection takes the group's one input.
    EXPECT_TRUE(filters::connect(picture, group));
    EXPECT_FALSE(filters::connect(picture, group)) << "a group has one input";
    Collector sink;
    EXPECT_TRUE(filters::connect(group, sink.output));
    // The count is the single connection to the sink.
    EXPECT_EQ(group->targetCount(), 1u);
    picture->processImage();
    EXPECT_EQ(sink.images->size(), 1u);
    // Disconnecting the group's outputs stops delivery, even though the photo is still connected
    // to the group's input.
    group->removeAllTargets();
    picture->processImage();
    EXPECT_EQ(sink.images->size(), 1u);
}

TEST(FilterPipeline, PictureOutputDeliversTheFinalPictureAtTheFirstInputsSize) {
    auto texture = std::make_shared<filters::PictureInput>(solidImage(8, 8, light));
    auto picture = std::make_shared<filters::PictureInput>(solidImage(5, 3, dark));
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    filters::connect(picture, sketch);
    filters::connect(sketch, blend);
    filters::connect(texture, blend);
    Collector sink;
    filters::connect(blend, sink.output);
    // The picture goes first this time, so the texture's pass completes the blend; the delivered
    // size still comes from input 0, the sketch of the 5x3 picture, not from the 8x8 texture.
    picture->processImage();
    texture->processImage();
    ASSERT_EQ(sink.images->size(), 1u);
    const auto& image = *sink.images->front();
    EXPECT_EQ(image.pixelSize(), (graphics::Size{5, 3}));
    EXPECT_EQ(image.scale(), 1);
    EXPECT_EQ(image.orientation(), graphics::Orientation::up);
    // A flat picture has no edges: sketch white, dissolved half with the texture.
    EXPECT_TRUE(
        closeTo(pixelAt(image, 2, 1), {stored((1 + unit(200)) / 2), stored((1 + unit(180)) / 2),
                                       stored((1 + unit(220)) / 2), 255}));
}

TEST(FilterPipeline, OnlyCaptureNextFrameDeliversOnce) {
    for (const bool onlyNext : {true, false}) {
        auto picture = std::make_shared<filters::PictureInput>(solidImage(2, 2, dark));
        // With the flag set, the output keeps the first of the two frames below and drops the
        // second; without it, both arrive.
        Collector sink(onlyNext);
        EXPECT_EQ(sink.output->onlyCaptureNextFrame(), onlyNext);
        filters::connect(picture, sink.output);
        picture->processImage();
        picture->processImage();
        EXPECT_EQ(sink.images->size(), onlyNext ? 1u : 2u);
    }
}

// The output reuses the pixels of pictures nobody holds any more; a picture
// still held is never written over, and each picture is a bitmap of its own,
// so work kept under one picture's bitmap is never served for the next.
TEST(FilterPipeline, AnOutputReusesPixelsOnlyOfPicturesNobodyHolds) {
    auto brightness = std::make_shared<filters::BrightnessAdjustment>();
    auto picture = std::make_shared<filters::PictureInput>(solidImage(4, 3, dark));
    filters::connect(picture, brightness);
    graphics::ImagePtr latest;
    // The callback keeps only the latest picture, so the test decides exactly which delivered
    // pictures are still referenced.
    auto output = std::make_shared<filters::PictureOutput>(false);
    output->setImageAvailableCallback([&](const graphics::ImagePtr& image) { latest = image; });
    filters::connect(brightness, output);

    // The default brightness leaves this first frame equal to dark, as the later check on held
    // shows.
    picture->processImage();
    // This copy keeps the first picture alive, so its pixels may not be reused for the next frame.
    const graphics::ImagePtr held = latest;
    brightness->setBrightness(0.5f);
    picture->processImage();
    EXPECT_EQ(pixelAt(*held, 1, 1), dark) << "a held picture was written over";
    // Watches the second frame's bitmap without keeping it alive.
    const std::weak_ptr<const graphics::Bitmap> released = latest->bitmap();
    // Dropping the last reference frees the second frame's pixels for reuse by the third.
    latest = nullptr;
    brightness->setBrightness(0.2f);
    picture->processImage();
    // Reused pixels must come wrapped in a new bitmap object, so the old one's weak pointer has
    // expired.
    EXPECT_TRUE(released.expired()) << "a reused bitmap kept its old identity";
    // The third frame, at brightness 0.2, is dark raised by about 51 per channel, while the first
    // picture is still untouched.
    EXPECT_TRUE(closeTo(pixelAt(*latest, 1, 1), perChannelStored(dark, 0.2)));
    EXPECT_EQ(pixelAt(*held, 1, 1), dark);
}

// Chains made anew for each still picture take the pixels of the last one's
// framebuffers instead of allocating again.
TEST(FilterPipeline, AChainMadeAgainReusesTheLastOnesFramebuffers) {
    const auto image = solidImage(64, 48, light);
    auto runOnce = [&] {
        return filters::filterImage(image, std::make_shared<filters::SketchFilter>()) != nullptr;
    };
    ASSERT_TRUE(runOnce());
    // The first run has allocated whatever it needs; the counter read after it is the baseline.
    const auto warm = filters::Framebuffer::allocationCount();
    ASSERT_TRUE(runOnce());
    // The second chain, built from new operations, must allocate no framebuffer beyond what the
    // first left behind.
    EXPECT_EQ(filters::Framebuffer::allocationCount(), warm);
}

TEST(FilterPipeline, SaveNextFrameWritesAPngThatDecodesToTheFrame) {
    const auto path = foundation::homeDirectory() / "capture.png";
    auto picture = std::make_shared<filters::PictureInput>(makeImage(3, 2, [](int x, int y) {
        return Rgba{x * 80, y * 120, 30, 255};
    }));
    auto output = std::make_shared<filters::PictureOutput>();
    // Starts as a message so a callback that never runs fails the check below; only a call
    // reporting no error sets it to nullopt.
    std::optional<std::string> error = "not called";
    output->saveNextFrameToURL(foundation::Url::fileURL(path), filters::PictureFileFormat::png,
                               [&](const std::optional<std::string>& e) { error = e; });
    filters::connect(picture, output);
    picture->processImage();
    EXPECT_EQ(error, std::nullopt);
    auto decoded = graphics::decodeImageFile(path);
    ASSERT_TRUE(decoded) << decoded.error().message;
    ASSERT_EQ(decoded.value()->pixelSize(), (graphics::Size{3, 2}));
    // Pixel (2, 1) is (2 × 80, 1 × 120, 30); the check is exact because PNG stores the bytes
    // without loss.
    EXPECT_EQ(pixelAt(*decoded.value(), 2, 1), (Rgba{160, 120, 30, 255}));

    // Only the next frame is saved: a later frame leaves the file alone.
    std::filesystem::remove(path);
    // The file was removed just before, so its absence afterwards shows the second frame wrote
    // nothing.
    picture->processImage();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FilterPipeline, SavingIntoAMissingFolderReportsAnError) {
    auto picture = std::make_shared<filters::PictureInput>(solidImage(2, 2, dark));
    auto output = std::make_shared<filters::PictureOutput>();
    // Starts empty, so has_value proves the callback ran and reported a failure.
    std::optional<std::string> error;
    output->saveNextFrameToURL(
        foundation::Url::fileURL(foundation::homeDirectory() / "no-such-folder" / "x.png"),
        filters::PictureFileFormat::png, [&](const std::optional<std::string>& e) { error = e; });
    filters::connect(picture, output);
    picture->processImage();
    EXPECT_TRUE(error.has_value());
}

TEST(FilterPipeline, RemoveAllTargetsStopsDeliveryAndFreesTheInputs) {
    auto picture = std::make_shared<filters::PictureInput>(solidImage(2, 2, dark));
    auto blend = std::make_shared<filters::DissolveBlend>();
    auto texture = std::make_shared<filters::PictureInput>(solidImage(2, 2, light));
    filters::connect(picture, blend);
    filters::connect(texture, blend);
    // Both of the blend's inputs are filled, so a third picture is refused.
    EXPECT_FALSE(
        filters::connect(std::make_shared<filters::PictureInput>(solidImage(1, 1, dark)), blend))
        << "both inputs are taken";
    Collector sink;
    filters::connect(blend, sink.output);
    // Disconnecting the picture frees the blend's input 0 and leaves the texture at input 1.
    picture->removeAllTargets();
    EXPECT_EQ(picture->targetCount(), 0u);
    picture->processImage();
    texture->processImage();
    // With input 0 empty, the texture's frame alone does not make the blend deliver.
    EXPECT_TRUE(sink.images->empty()) << "the blend lost its first input";

    // The freed input is the first free one again: the texture stays second.
    auto other = std::make_shared<filters::PictureInput>(solidImage(2, 2, light));
    // Takes input 0 back; the texture's frame from its earlier pass is still at input 1, so
    // processing other alone completes the blend.
    filters::connect(other, blend);
    other->processImage();
    EXPECT_EQ(sink.images->size(), 1u);
    // Removing the blend's targets leaves its inputs in place but cuts off the sink.
    blend->removeAllTargets();
    other->processImage();
    EXPECT_EQ(sink.images->size(), 1u);
}

TEST(FilterPipeline, FilterImageLeavesTheOperationsOtherConnections) {
    auto brightness = std::make_shared<filters::BrightnessAdjustment>();
    Collector sink;
    // The operation already has a target before filterImage borrows it.
    filters::connect(brightness, sink.output);
    // filterImage connects the picture to the operation's one input; the second call can connect
    // only if the first gave that input back.
    ASSERT_TRUE(filters::filterImage(solidImage(2, 2, dark), brightness));
    ASSERT_TRUE(filters::filterImage(solidImage(2, 2, dark), brightness)) << "its input was freed";
    // Both results also reached the existing sink, and afterwards the sink is the only target
    // left.
    EXPECT_EQ(sink.images->size(), 2u);
    EXPECT_EQ(brightness->targetCount(), 1u);
}

TEST(FilterPipeline, PicturesWithoutPixelsDeliverNothing) {
    // A null picture, or one with a size but no bitmap, has no pixels: processImage reports false,
    // and filterImage returns null.
    filters::PictureInput none(nullptr);
    EXPECT_FALSE(none.processImage());
    filters::PictureInput empty(graphics::Image::withoutBitmap({10, 10}));
    EXPECT_FALSE(empty.processImage());
    EXPECT_FALSE(filters::filterImage(nullptr, std::make_shared<filters::SketchFilter>()));
}

TEST(FilterPipeline, PictureInputTurnsPicturesUpright) {
    // Stored 3x2, with a distinct value per pixel.
    auto stored3x2 = [](graphics::Orientation own) {
        // Pixel (x, y) is (50x, 100y, 0, 255), so each stored position has its own value; e.g.
        // stored (2, 1) is (100, 100, 0).
        auto source = makeImage(3, 2, [](int x, int y) { return Rgba{x * 50, y * 100, 0, 255}; });
        // Re-wraps the same bitmap at scale 1 with the orientation flag under test.
        return graphics::Image::make(source->bitmap(), 1, own);
    };
    struct Case {
        graphics::Orientation own;
        filters::ImageOrientation extra;
        graphics::Size size;
        Rgba topLeft;
    };
    // down turns the picture 180 degrees, bringing stored (2, 1) = (100, 100, 0) to the top left;
    // left brings stored (2, 0) = (100, 0, 0) there and makes the picture 2x3.
    const Case cases[] = {
        {graphics::Orientation::up, filters::ImageOrientation::up, {3, 2}, {0, 0, 0, 255}},
        {graphics::Orientation::up, filters::ImageOrientation::down, {3, 2}, {100, 100, 0, 255}},
        // Stored turned anticlockwise: turning back clockwise brings the
        // bottom-left stored pixel to the top left.
        {graphics::Orientation::up, filters::ImageOrientation::right, {2, 3}, {0, 100, 0, 255}},
        {graphics::Orientation::up, filters::ImageOrientation::left, {2, 3}, {100, 0, 0, 255}},
        // The image's own flag applies first: right then left is upright again.
        {graphics::Orientation::right, filters::ImageOrientation::left, {3, 2}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        const auto result = filters::filterImage(stored3x2(c.own),
                                                 std::make_shared<filters::BrightnessAdjustment>());
        // The second argument is false, and the third is the extra orientation, applied after the
        // picture's own flag.
        auto input = std::make_shared<filters::PictureInput>(stored3x2(c.own), false, c.extra);
        Collector sink;
        filters::connect(input, sink.output);
        input->processImage();
        ASSERT_EQ(sink.images->size(), 1u);
        EXPECT_EQ(sink.images->front()->pixelSize(), c.size);
        EXPECT_EQ(pixelAt(*sink.images->front(), 0, 0), c.topLeft);
    }
}

// A chain of per-pixel operations runs in one pass; the result must equal
// running each operation on its own and storing every result as 8 bits.
TEST(FilterPipeline, FusedPerPixelStagesGiveTheSamePixelsAsSeparatePasses) {
    const auto image = makeImage(17, 11, [](int x, int y) {
        return Rgba{(x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y * 13) % 256, 255};
    });
    const auto texture = makeImage(7, 5, [](int x, int y) {
        return Rgba{x * 30, y * 50, 90, 255};
    });
    // Brightness, contrast, saturation, sketch, monochrome, dissolve and vignette, in that order,
    // made fresh per call so the chained and the separate runs share nothing.
    auto makeSteps = [] {
        auto brightness = std::make_shared<filters::BrightnessAdjustment>();
        brightness->setBrightness(0.07f);
        auto contrast = std::make_shared<filters::ContrastAdjustment>();
        contrast->setContrast(1.3f);
        auto saturation = std::make_shared<filters::SaturationAdjustment>();
        saturation->setSaturation(1.4f);
        auto monochrome = std::make_shared<filters::MonochromeFilter>();
        monochrome->setIntensity(0.6f);
        auto blend = std::make_shared<filters::DissolveBlend>();
        blend->setMix(0.35f);
        return std::vector<std::shared_ptr<filters::ImageProcessingOperation>>{
            brightness,
            contrast,
            saturation,
            std::make_shared<filters::SketchFilter>(),
            monochrome,
            blend,
            std::make_shared<filters::Vignette>()};
    };
    // The dissolve's index in makeSteps, the one step that needs the texture as a second input.
    constexpr std::size_t blendStep = 5;

    // All steps in one chain, the texture at the blend's second input.
    const auto chained = makeSteps();
    auto picture = std::make_shared<filters::PictureInput>(image);
    filters::connect(picture, chained[0]);
    for (std::size_t i = 1; i < chained.size(); ++i)
        filters::connect(chained[i - 1], chained[i]);
    auto texturePicture = std::make_shared<filters::PictureInput>(texture);
    // The texture takes input 1 of the dissolve in the middle of the chain; the sketch before it
    // and the vignette after it run in the same chain.
    filters::connect(texturePicture, chained[blendStep]);
    Collector sink;
    filters::connect(chained.back(), sink.output);
    // Texture first, so the photo's pass completes the chain and delivers once.
    texturePicture->processImage();
    picture->processImage();
    ASSERT_EQ(sink.images->size(), 1u);

    // The same steps one at a time, each result stored as a picture.
    graphics::ImagePtr stepwise = image;
    const auto separate = makeSteps();
    // Each step takes the stored picture of the previous one, so every intermediate result is
    // rounded to 8 bits.
    for (std::size_t i = 0; i < separate.size(); ++i) {
        if (i == blendStep) {
            // The dissolve gets the running picture at input 0 and the texture at input 1, the
            // same slots as in the chain.
            const auto blended =
                runTwoInputs(separate[i], std::make_shared<filters::PictureInput>(stepwise),
                             std::make_shared<filters::PictureInput>(texture));
            ASSERT_EQ(blended.size(), 1u);
            stepwise = blended.front();
        } else {
            stepwise = filters::filterImage(stepwise, separate[i]);
        }
        // A null result names the step that failed.
        ASSERT_TRUE(stepwise) << "step " << i;
    }

    const auto& fused = *sink.images->front();
    // Exact equality per pixel: fusing may not shift even one rounding step.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x)
            EXPECT_EQ(pixelAt(fused, x, y), pixelAt(*stepwise, x, y)) << x << "," << y;
}

} // namespace
