/*
 * Builds filter chains from hand-written default steps and checks what they make of a flat grey
 * picture, both on a still photo and on a simulated camera feeding a render view. A chain has up
 * to three stages: a before list, a blend with a bundle texture, and an after list. The expected
 * greys are computed here by replaying each stage's arithmetic. One table of chain shapes drives
 * both the still and the live tests: the still path must leave the filter's stored-stage pointers
 * empty, while the live path keeps the stages it built. Further tests cover disconnecting stored
 * stages, capturing the last stage's next frame as PNG, and running every shipped catalogue
 * filter.
 */
#include "effects/FilterDataModel.h"
#include "effects/FilteredPicture.h"
#include "effects/ImageAssets.h"
#include "effects/ListSketchRefactor.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/ImageDecoder.h"
#include "tests/effects/EffectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace effectstest;

// The fixture's greys and step settings; every expected grey below is derived from them, so
// changing one moves all expectations.
constexpr int pictureGrey = 100;
constexpr int textureGrey = 203;
constexpr float brightness = 0.2f;
constexpr float mix = 0.25f;
constexpr float contrast = 1.5f;

// Clamps to 0...1 before scaling and rounds to nearest, as an 8-bit stage would: 1.2 gives 255,
// and 0.592 gives 151.
int to8(double value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}
// What each stage of the fixture chain makes of a grey level.
int afterBefore(int grey) {
    // Brightness adds to the normalised level: 100/255 + 0.2 = 0.592, which is 151.
    return to8(grey / 255.0 + brightness);
}
int afterBlend(int first, int second) {
    // The dissolve weighs the picture by 1 - mix and the texture by mix: 151·0.75 + 203·0.25 =
    // 164.
    return to8((first * (1 - mix) + second * mix) / 255.0);
}
int afterAfter(int grey) {
    // Contrast stretches around mid-grey: (164/255 - 0.5)·1.5 + 0.5 = 0.715, which is 182.
    return to8((grey / 255.0 - 0.5) * contrast + 0.5);
}

// Computed at start-up from the settings above: 151 after the before list, 164 after the blend,
// 182 after the after list.
const int beforeOnly = afterBefore(pictureGrey);
const int blended = afterBlend(beforeOnly, textureGrey);
const int blendedThenAfter = afterAfter(blended);

std::vector<FilterData> beforeSteps() {
    return {step("BrightnessAdjustment", {number("brightness", brightness)})};
}
std::vector<FilterData> afterSteps() {
    return {step("ContrastAdjustment", {number("contrast", contrast)})};
}
// The texture name must resolve to a bundle asset for the blend stage to be kept, as the
// missing-texture row shows.
FilterData dissolveWith(const std::string& texture) {
    return step("DissolveBlend", {number("mix", mix), text("texture_image_name", texture)});
}

// One row of the shape table, shared by the still and the live tests; the label is what
// SCOPED_TRACE prints for a failing row.
struct ShapeCase {
    std::string label;
    std::optional<DefaultFilters> defaults;
    // The grey the sink receives; absent when it receives nothing.
    std::optional<int> grey;
    // Which stages the live chain stores on the filter.
    bool storesBefore;
    bool storesBlend;
    bool storesAfter;
};

class FilterChainTest : public testing::Test {
protected:
    // Declared before `texture` because members initialise in declaration order, so the bundle is
    // already the main bundle when the texture is written into it.
    FixtureBundle bundle;
    // addGreyImage appends a process-wide counter, so each test's texture has a name no cached
    // asset already uses.
    const std::string texture = bundle.addGreyImage("texture", textureGrey);

    std::vector<ShapeCase> shapes() const {
        // A fresh name on every call, so no earlier test can have cached an image under it.
        const std::string missing = FixtureBundle::missingName();
        // The rows fix the builders' rules. Without a non-empty before list the picture passes
        // unchanged, even with a blend and an after list. Unknown before steps still store a
        // before stage that leaves the grey as it was. A blend lacking a texture name, or naming
        // no asset, is dropped and the before result is delivered. OverlayBlend yields no picture
        // and no capture.
        return {
            {"no default filters", std::nullopt, pictureGrey, false, false, false},
            {"no before list", DefaultFilters{{}, dissolveWith(texture), afterSteps()}, pictureGrey,
             false, false, false},
            {"empty before list",
             DefaultFilters{std::vector<FilterData>{}, dissolveWith(texture), afterSteps()},
             pictureGrey, false, false, false},
            {"before list of unknown steps", DefaultFilters{{{step("Unknown")}}, {}, {}},
             pictureGrey, true, false, false},
            {"no blend", DefaultFilters{beforeSteps(), {}, {}}, beforeOnly, true, false, false},
            {"after without blend", DefaultFilters{beforeSteps(), {}, afterSteps()}, beforeOnly,
             true, false, true},
            {"missing texture", DefaultFilters{beforeSteps(), dissolveWith(missing), afterSteps()},
             beforeOnly, true, false, true},
            {"blend without texture name",
             DefaultFilters{beforeSteps(), step("DissolveBlend", {number("mix", mix)}), {}},
             beforeOnly, true, false, false},
            {"other blend name",
             DefaultFilters{beforeSteps(),
                            step("OverlayBlend", {text("texture_image_name", texture)}),
                            afterSteps()},
             std::nullopt, true, false, true},
            {"blend without after", DefaultFilters{beforeSteps(), dissolveWith(texture), {}},
             blended, true, true, false},
            {"blend with after", DefaultFilters{beforeSteps(), dissolveWith(texture), afterSteps()},
             blendedThenAfter, true, true, true},
        };
    }
};

TEST_F(FilterChainTest, StillChainShapes) {
    for (const ShapeCase& c : shapes()) {
        SCOPED_TRACE(c.label);
        const auto filter = filterWith(c.defaults);
        // The still path answers null exactly where the live path does not start capture.
        const auto result = effects::filteredPicture(*filter, greyPicture(pictureGrey));
        ASSERT_EQ(result != nullptr, c.grey.has_value());
        if (c.grey)
            expectColourNear(centreColour(*result), {*c.grey, *c.grey, *c.grey});
        // Still rendering must not leave stages on the filter, whatever the shape.
        EXPECT_FALSE(filter->operationBeforeBlend || filter->operationBlend ||
                     filter->operationAfterBlend);
    }
}

TEST_F(FilterChainTest, StillChainWithoutStepsDeliversThePictureItself) {
    const auto picture = greyPicture(pictureGrey);
    auto output = std::make_shared<filters::PictureOutput>();
    graphics::ImagePtr delivered;
    output->setImageAvailableCallback([&](const graphics::ImagePtr& image) { delivered = image; });
    // With no default filters, apply must hand the picture to the output with its colour
    // unchanged.
    filterWith(std::nullopt)->apply(std::make_shared<filters::PictureInput>(picture), output);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(centreColour(*delivered), centreColour(*picture));
}

TEST_F(FilterChainTest, HardLightTakesThePictureAsBackdrop) {
    // Backdrop = picture 0.8 (after brightness 0), source = texture 0.2: 2·0.8·0.2 = 0.32.
    const auto dark = bundle.addGreyImage("dark", 51);
    const auto filter =
        filterWith(DefaultFilters{{{step("BrightnessAdjustment")}},
                                  step("HardLightBlend", {text("texture_image_name", dark)}),
                                  {}});
    const auto result = effects::filteredPicture(*filter, greyPicture(204));
    ASSERT_TRUE(result);
    // Hard light picks its branch by the source. Here 0.2 is below one half, so it is 2·b·s =
    // 0.32, or 82. With the roles swapped the screen branch would give 1 - 2·0.2·0.8 = 0.68, so 82
    // shows which input is the backdrop.
    expectColourNear(centreColour(*result), {82, 82, 82});
}

class LiveChainTest : public FilterChainTest {
protected:
    void SetUp() override {
        // A single simulated back camera whose frames are the flat fixture grey, so every
        // delivered frame is uniform.
        filters::Camera::setAvailableDevices(
            {{filters::CameraPosition::back, 120, greyPicture(pictureGrey)}});
        auto made = filters::Camera::make(filters::CapturePreset::preset640x480,
                                          filters::CameraPosition::back, false);
        ASSERT_TRUE(made);
        camera = made.value();
    }
    void TearDown() override {
        // Guarded because SetUp can fail before `camera` is set.
        if (camera)
            camera->stopCapture();
    }

    bool waitFor(const std::function<bool()>& condition) {
        // Pumps the main run loop until the condition holds; callers assert its answer, so a
        // stalled chain fails the test.
        return dispatch::RunLoop::main().runUntil(condition, 20);
    }

    std::shared_ptr<filters::Camera> camera;
    std::shared_ptr<filters::RenderView> renderView = std::make_shared<filters::RenderView>();
};

TEST_F(LiveChainTest, ShapesAndStoredStages) {
    for (const ShapeCase& c : shapes()) {
        SCOPED_TRACE(c.label);
        // Each row starts from a stopped camera with no targets and a new render view, so frames
        // from an earlier row cannot satisfy the wait below.
        camera->stopCapture();
        camera->removeAllTargets();
        renderView = std::make_shared<filters::RenderView>();
        const auto filter = filterWith(c.defaults);
        filter->apply(camera, renderView);

        EXPECT_EQ(filter->operationBeforeBlend != nullptr, c.storesBefore);
        EXPECT_EQ(filter->operationBlend != nullptr, c.storesBlend);
        EXPECT_EQ(filter->operationAfterBlend != nullptr, c.storesAfter);
        // The test expects capture to start exactly when the shape yields a picture.
        EXPECT_EQ(camera->isCapturing(), c.grey.has_value());
        if (!c.grey)
            continue;
        ASSERT_TRUE(waitFor([&] { return renderView->frameCount() > 0; }));
        expectColourNear(centreColour(*renderView->currentImage()), {*c.grey, *c.grey, *c.grey});
    }
}

TEST_F(LiveChainTest, RemoveAllTargetsDisconnectsEveryStoredStage) {
    const auto filter =
        filterWith(DefaultFilters{beforeSteps(), dissolveWith(texture), afterSteps()});
    filter->apply(camera, renderView);
    camera->stopCapture();
    EXPECT_EQ(filter->operationBeforeBlend->targetCount(), 1u);
    EXPECT_EQ(filter->operationBlend->targetCount(), 1u);
    EXPECT_EQ(filter->operationAfterBlend->targetCount(), 1u);
    // Detaches every stored stage's targets but must leave the camera's own link, as the final
    // count of one checks.
    filter->removeAllTargets();
    EXPECT_EQ(filter->operationBeforeBlend->targetCount(), 0u);
    EXPECT_EQ(filter->operationBlend->targetCount(), 0u);
    EXPECT_EQ(filter->operationAfterBlend->targetCount(), 0u);
    EXPECT_EQ(camera->targetCount(), 1u);
    // A filter that stored no stages must accept removeAllTargets too.
    filterWith(std::nullopt)->removeAllTargets();
}

TEST_F(LiveChainTest, CapturesTheNextFrameOfTheLastStageAsPng) {
    struct CaptureCase {
        const char* label;
        DefaultFilters defaults;
        int grey;
    };
    const CaptureCase cases[] = {
        {"blend with after",
         {beforeSteps(), dissolveWith(texture), afterSteps()},
         blendedThenAfter},
        {"blend without after", {beforeSteps(), dissolveWith(texture), {}}, blended},
        {"before only", {beforeSteps(), {}, {}}, beforeOnly},
        // The after group is stored but never fed; the capture takes the before group.
        {"after without blend", {beforeSteps(), {}, afterSteps()}, beforeOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        camera->stopCapture();
        camera->removeAllTargets();
        const auto filter = filterWith(c.defaults);
        filter->apply(camera, renderView);
        const auto path = bundle.root() / (std::string(c.label) + ".png");
        // The PNG appears only once a later frame passes the last stored stage, so the test waits
        // for the file before decoding it.
        filter->captureNextFrame(foundation::Url::fileURL(path));
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(path); }));
        const auto saved = graphics::decodeImageFile(path);
        ASSERT_TRUE(saved);
        expectColourNear(centreColour(*saved.value()), {c.grey, c.grey, c.grey});
    }
}

TEST_F(LiveChainTest, CaptureWithoutStoredStagesSavesNothing) {
    const auto filter = filterWith(std::nullopt);
    filter->apply(camera, renderView);
    // Waits until frames are flowing, so a missing file below means no capture rather than no
    // frames.
    ASSERT_TRUE(waitFor([&] { return renderView->frameCount() > 2; }));
    const auto path = bundle.root() / "never.png";
    filter->captureNextFrame(foundation::Url::fileURL(path));
    const auto seen = renderView->frameCount();
    // Two more frames after the request give any capture time to be written before its absence is
    // checked.
    ASSERT_TRUE(waitFor([&] { return renderView->frameCount() > seen + 2; }));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The shipped catalogue: every filter gives a picture on a still photo and frames
// on the camera, and has its thumbnail in the bundle.
TEST(ShippedCatalogueTest, EveryFilterRunsOnAStillAndOnTheCamera) {
    ListSketchRefactor::shared().loadFilters();
    const auto& catalogue = *ListSketchRefactor::shared().filters;
    // The catalogue must hold at least 40 filters, and the base assets named here must resolve.
    EXPECT_GE(catalogue.size(), 40u);
    EXPECT_TRUE(effects::imageAsset("Original"));
    EXPECT_TRUE(effects::imageAsset("filter_coal_1"));

    // One 64 x 48 photo serves as the still input and as every camera frame.
    const auto photo = solidPicture(64, 48, {180, 120, 60});
    filters::Camera::setAvailableDevices({{filters::CameraPosition::back, 120, photo}});
    auto camera = filters::Camera::make(filters::CapturePreset::preset640x480,
                                        filters::CameraPosition::back, true)
                      .value();
    // One camera serves every filter in turn.
    for (const auto& filter : catalogue) {
        SCOPED_TRACE(filter->name);
        EXPECT_TRUE(effects::imageAsset(filter->templateImageName));
        EXPECT_TRUE(effects::filteredPicture(*filter, photo));
        auto renderView = std::make_shared<filters::RenderView>();
        filter->apply(camera, renderView);
        EXPECT_TRUE(
            dispatch::RunLoop::main().runUntil([&] { return renderView->frameCount() > 0; }, 20));
        // Stopping capture and clearing both the filter's and the camera's targets makes the next
        // filter's frames come from its own chain alone.
        camera->stopCapture();
        filter->removeAllTargets();
        camera->removeAllTargets();
    }
}

} // namespace
