/*
 * Checks FilterImageViewModel against a two-filter catalogue that SetUp places in the shared
 * ListSketchRefactor before building a fresh model, with changes counting each
 * onFilteredImageChanged call. Tests drive setOriginImage, applySelectedFilter,
 * loadCustomizableFilters and applyCustomizations, then compare the model's image fields and that
 * count. The workingCopy cases show a photo scaled so its longer side is 500 points, and a smaller
 * photo returned as the same object.
 */
#include "effects/FilterImageViewModel.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"
#include "platform/foundation/Device.h"
#include "tests/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace effectstest;

class FilterImageViewModelTest : public testing::Test {
protected:
    void SetUp() override {
        // The first filter brightens by 0.2 by default and offers contrast and dissolve as
        // adjustable steps; the second filter has none. The catalogue must be in place before the
        // model is made, since a model built without one lists no filters.
        ListSketchRefactor::shared().filters = std::vector<FilterDataModelPtr>{
            filterWith(
                DefaultFilters{
                    {{step("BrightnessAdjustment", {number("brightness", 0.2f)})}}, {}, {}},
                std::vector<FilterData>{
                    step("ContrastAdjustment", {number("contrast", 1)}),
                    step("DissolveBlend", {text("texture_image_name", "paper")})}),
            filterWith(std::nullopt),
        };
        model = std::make_shared<FilterImageViewModel>();
        // Setting a photo counts one change and applying a filter counts one more.
        model->onFilteredImageChanged = [this] {
            ++changes;
        };
    }
    // The catalogue is shared, so clearing it keeps these filters out of later tests.
    void TearDown() override { ListSketchRefactor::shared().filters.reset(); }

    void applyFilterTo(int grey) {
        model->setOriginImage(greyPicture(grey));
        model->applySelectedFilter();
    }

    // The bundle starts empty, so the "paper" texture is missing until ApplyCustomizationsPaths
    // adds it.
    FixtureBundle bundle;
    std::shared_ptr<FilterImageViewModel> model;
    int changes = 0;
};

TEST_F(FilterImageViewModelTest, StartsOnTheFirstFilterWithItsAdjustableSteps) {
    EXPECT_EQ(model->listFilterDataModel.size(), 2u);
    EXPECT_EQ(model->selectedFilterDataModel, model->listFilterDataModel.front());
    EXPECT_EQ(model->customizableFilterData.size(), 2u);
    EXPECT_TRUE(model->customizableFilters.contains("ContrastAdjustment"));
    // The dissolve step names a texture the bundle lacks, so it makes no operation.
    EXPECT_FALSE(model->customizableFilters.contains("DissolveBlend"));
    EXPECT_FALSE(model->filteredImage);
}

// With the catalogue cleared before construction, the model has no selection, and applying leaves
// filteredImage empty instead of failing.
TEST_F(FilterImageViewModelTest, WithoutACatalogueItHasNothingToApply) {
    ListSketchRefactor::shared().filters.reset();
    const auto empty = std::make_shared<FilterImageViewModel>();
    EXPECT_TRUE(empty->listFilterDataModel.empty());
    EXPECT_FALSE(empty->selectedFilterDataModel);
    empty->setOriginImage(greyPicture(10));
    empty->applySelectedFilter();
    EXPECT_FALSE(empty->filteredImage);
}

// Each case gives the photo size, the expected copy size, and whether workingCopy returns the very
// same picture. For 501 x 100 the scale is 500/501, so the height becomes about 99.8.
TEST_F(FilterImageViewModelTest, WorkingCopySizes) {
    struct SizeCase {
        graphics::Size photo;
        graphics::Size copy;
        bool sameObject;
    };
    const SizeCase cases[] = {
        {{1000, 400}, {500, 200}, false}, {{400, 1000}, {200, 500}, false},
        {{600, 600}, {500, 500}, false},  {{500, 500}, {500, 500}, true},
        {{300, 120}, {300, 120}, true},   {{501, 100}, {500, 100 * 500.0 / 501}, false},
    };
    for (const auto& c : cases) {
        const auto photo = solidPicture(static_cast<int>(c.photo.width),
                                        static_cast<int>(c.photo.height), {1, 2, 3});
        const auto copy = effects::workingCopy(photo);
        EXPECT_EQ(copy == photo, c.sameObject) << c.photo.width << "x" << c.photo.height;
        EXPECT_NEAR(copy->size().width, c.copy.width, 1e-9);
        EXPECT_NEAR(copy->size().height, c.copy.height, 1e-9);
    }
}

TEST_F(FilterImageViewModelTest, WorkingCopyIsMeasuredInPoints) {
    // 1200 x 900 pixels at scale 2 are 600 x 450 points.
    const auto copy = effects::workingCopy(solidPicture(1200, 900, {1, 2, 3}, 2));
    // 600 x 450 points times 500/600 gives 500 x 375.
    EXPECT_EQ(copy->size().width, 500);
    EXPECT_EQ(copy->size().height, 375);
}

// A new photo is reported once and becomes origin, clone and final result together, but
// filteredImage keeps the earlier output until the filter runs again.
TEST_F(FilterImageViewModelTest, SettingAPhotoReportsItAtOnceUnfiltered) {
    applyFilterTo(50);
    const auto earlierResult = model->filteredImage;
    changes = 0;
    const auto photo = greyPicture(90);
    model->setOriginImage(photo);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model->originImage(), photo);
    EXPECT_EQ(model->filteredImageFinalResult, photo);
    EXPECT_EQ(model->originImageClone, photo);
    EXPECT_EQ(model->filteredImage, earlierResult);
}

// A null photo clears only the origin; nothing is reported, and the earlier clone and final result
// stay.
TEST_F(FilterImageViewModelTest, SettingNoPhotoChangesNothingElse) {
    model->setOriginImage(greyPicture(90));
    changes = 0;
    const auto clone = model->originImageClone;
    model->setOriginImage(nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(model->originImage());
    EXPECT_EQ(model->originImageClone, clone);
    EXPECT_TRUE(model->filteredImageFinalResult);
}

TEST_F(FilterImageViewModelTest, AppliesTheSelectedFilterToTheWorkingCopy) {
    applyFilterTo(100);
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(model->filteredImage);
    EXPECT_EQ(model->filteredImageFinalResult, model->filteredImage);
    // The default brightness step lifts grey 100 to 100/255 + 0.2 = 0.592, about 151.
    expectColourNear(centreColour(*model->filteredImage), {151, 151, 151});
}

// The second filter has no adjustable steps, so loading them leaves the first filter's list
// unchanged.
TEST_F(FilterImageViewModelTest, SelectingAFilterWithoutAdjustableStepsKeepsThePreviousOnes) {
    const auto before = model->customizableFilterData;
    model->selectedFilterDataModel = model->listFilterDataModel.back();
    model->loadCustomizableFilters();
    EXPECT_EQ(model->customizableFilterData, before);
}

struct AdjustmentCase {
    const char* label;
    bool withBlend;
    bool withContrast;
    bool textureMissing;
    // The final grey from a filter result of 151; absent when nothing is reported.
    std::optional<int> grey;
};

// A missing texture makes the whole adjustment hand back filteredImage itself, so the contrast set
// alongside it is skipped too, yet a change is still reported.
TEST_F(FilterImageViewModelTest, ApplyCustomizationsPaths) {
    const auto paper = bundle.addGreyImage("paper", 251);
    // Result 151; blend mix 0.5 with 251 → 201; contrast 2 after it → 1.0.
    // Contrast 2 alone on 151 → 0.684 → 174.
    const AdjustmentCase cases[] = {
        {"nothing to adjust", false, false, false, std::nullopt},
        {"contrast only", false, true, false, 174},
        {"blend only", true, false, false, 201},
        {"blend, then contrast", true, true, false, 255},
        {"blend with a missing texture", true, true, true, 151},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh 151 result and an empty adjustment map.
        model->customizableFilterData_toCustom.clear();
        applyFilterTo(100);
        changes = 0;
        const auto finalBefore = model->filteredImageFinalResult;
        if (c.withContrast)
            model->customizableFilterData_toCustom["ContrastAdjustment"] =
                step("ContrastAdjustment", {number("contrast", 2)});
        if (c.withBlend)
            model->customizableFilterData_toCustom["DissolveBlend"] = step(
                "DissolveBlend", {number("mix", 0.5f),
                                  text("texture_image_name",
                                       c.textureMissing ? FixtureBundle::missingName() : paper)});
        model->applyCustomizations();
        // With no adjustments set, nothing is reported and the final result stays as it was.
        if (!c.grey) {
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(model->filteredImageFinalResult, finalBefore);
            continue;
        }
        EXPECT_EQ(changes, 1);
        if (c.textureMissing) {
            EXPECT_EQ(model->filteredImageFinalResult, model->filteredImage);
        }
        expectColourNear(centreColour(*model->filteredImageFinalResult),
                         {*c.grey, *c.grey, *c.grey});
        // Adjustments write only the final result; the filter's own output stays at 151.
        EXPECT_EQ(centreColour(*model->filteredImage), (Rgb{151, 151, 151}));
    }
}

// With no filter result yet there is nothing to adjust, so nothing is reported.
TEST_F(FilterImageViewModelTest, AdjustmentsBeforeAnyFilterResultDoNothing) {
    model->setOriginImage(greyPicture(100));
    changes = 0;
    model->customizableFilterData_toCustom["ContrastAdjustment"] =
        step("ContrastAdjustment", {number("contrast", 2)});
    model->applyCustomizations();
    EXPECT_EQ(changes, 0);
}

// A step name that makes no operation is passed over, yet the unchanged filter output is still
// reported.
TEST_F(FilterImageViewModelTest, UnknownAdjustmentsPassThePictureThrough) {
    applyFilterTo(100);
    changes = 0;
    model->customizableFilterData_toCustom["Sharpen"] = step("Sharpen");
    model->applyCustomizations();
    EXPECT_EQ(changes, 1);
    expectColourNear(centreColour(*model->filteredImageFinalResult), {151, 151, 151});
}

} // namespace
