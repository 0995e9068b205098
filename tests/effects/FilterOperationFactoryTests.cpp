/*
 * Tests how catalogue text becomes filter operations: exact, case-sensitive name and key lookups,
 * colour words, and effects::makeFilterOperation reading its properties, where only the first
 * property of a name counts and a value of the wrong kind leaves the default. Blends and lookups
 * load their pictures from a FixtureBundle and give no operation when a named picture is missing.
 * FilterDataModel's list and dictionary builders are checked for dropping unknown names. Results
 * are judged by filtering a grey picture and reading its centre colour.
 */
#include "effects/FilterDataModel.h"
#include "effects/FilterOperationFactory.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/Vignette.h"
#include "tests/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace effectstest;
using filters::Color;

// Builds the operation and casts it to the expected class; a null result or a different class
// gives a null pointer and records a failure without stopping the test.
template <typename Operation>
std::shared_ptr<Operation> make(FilterOperationName name, const std::vector<Property>& properties) {
    auto operation =
        std::dynamic_pointer_cast<Operation>(effects::makeFilterOperation(name, properties));
    EXPECT_TRUE(operation);
    return operation;
}

// Runs a grey picture through the operation and checks the colour at its centre.
void expectGreyPictureBecomes(const FilterOperation& operation, int level, Rgb expected) {
    // A fatal assertion here ends only this helper, which is why the first call in
    // ABlendsTextureIsItsFirstInput is wrapped in ASSERT_NO_FATAL_FAILURE to stop the test.
    ASSERT_TRUE(operation);
    const auto result = filters::filterImage(greyPicture(level), operation);
    ASSERT_TRUE(result);
    expectColourNear(centreColour(*result), expected);
}

// Names match only with exact case and no surrounding spaces, and HardLightBlend has the value 10.
// Property keys follow the same rule, so the capitalised "EdgeStrength" is rejected.
TEST(FilterVocabularyTest, NamesMatchExactlyAndByPosition) {
    EXPECT_EQ(effects::filterOperationName("SketchFilter"), FilterOperationName::SketchFilter);
    EXPECT_EQ(effects::filterOperationName("LookupFilter"), FilterOperationName::LookupFilter);
    EXPECT_EQ(static_cast<int>(FilterOperationName::HardLightBlend), 10);
    EXPECT_FALSE(effects::filterOperationName("sketchFilter"));
    EXPECT_FALSE(effects::filterOperationName("SketchFilter "));
    EXPECT_EQ(effects::filterPropertyKey("lookup_image_name"),
              FilterPropertyKey::lookup_image_name);
    EXPECT_EQ(effects::rawValue(FilterPropertyKey::quantizationLevels), "quantizationLevels");
    EXPECT_FALSE(effects::filterPropertyKey("EdgeStrength"));
}

// The properties given, and the colour expected from them, or none when no property has that key.
struct ColourCase {
    std::vector<Property> properties;
    std::optional<Color> expected;
};

// Only the first property keyed color is read. The six lowercase words map to their colours; any
// other text, a number or a bare property gives opaque black, so a bare first entry hides a later
// "white". A property under another key such as "colour", or no properties at all, gives no
// colour.
TEST(ColourWordsTest, FirstColourPropertyNamesTheColour) {
    const ColourCase cases[] = {
        {{text("color", "black")}, Color{0, 0, 0, 1}},
        {{text("color", "white")}, Color{1, 1, 1, 1}},
        {{text("color", "blue")}, Color{0, 0, 1, 1}},
        {{text("color", "red")}, Color{1, 0, 0, 1}},
        {{text("color", "green")}, Color{0, 1, 0, 1}},
        {{text("color", "transparent")}, Color{0, 0, 0, 0}},
        {{text("color", "Red")}, Color{0, 0, 0, 1}},
        {{text("color", "purple")}, Color{0, 0, 0, 1}},
        {{number("color", 1)}, Color{0, 0, 0, 1}},
        {{bare("color"), text("color", "white")}, Color{0, 0, 0, 1}},
        {{text("colour", "white")}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(color(c.properties, FilterPropertyKey::color), c.expected);
}

TEST(FilterOperationFactoryTest, OnlyTheFirstPropertyOfANameCounts) {
    using Key = FilterOperationName;
    EXPECT_EQ(make<filters::SketchFilter>(Key::SketchFilter,
                                          {bare("edgeStrength"), number("edgeStrength", 0.8f)})
                  ->edgeStrength(),
              1.0f);
    EXPECT_EQ(make<filters::SketchFilter>(
                  Key::SketchFilter, {number("edgeStrength", 0.8f), number("edgeStrength", 0.3f)})
                  ->edgeStrength(),
              0.8f);
    EXPECT_EQ(make<filters::ContrastAdjustment>(Key::ContrastAdjustment,
                                                {text("contrast", "2"), number("contrast", 3)})
                  ->contrast(),
              1.0f);
}

// Each operation takes its numbers and colour from properties of matching names, including
// negative and zero values.
TEST(FilterOperationFactoryTest, SetsEachOperationsParameters) {
    using Key = FilterOperationName;
    const auto threshold = make<filters::ThresholdSketchFilter>(
        Key::ThresholdSketchFilter, {number("threshold", 0.4f), number("edgeStrength", 2)});
    EXPECT_EQ(threshold->edgeStrength(), 2.0f);
    EXPECT_EQ(threshold->threshold(), 0.4f);
    const auto toon = make<filters::ToonFilter>(
        Key::ToonFilter, {number("quantizationLevels", 4), number("threshold", 0.3f)});
    EXPECT_EQ(toon->quantizationLevels(), 4.0f);
    EXPECT_EQ(toon->threshold(), 0.3f);
    const auto vignette =
        make<filters::Vignette>(Key::Vignette, {text("color", "white"), number("start", 0.1f),
                                                number("end", 0.9f), number("mix", 0.2f)});
    EXPECT_EQ(vignette->color(), Color::white());
    EXPECT_EQ(vignette->start(), 0.1f);
    EXPECT_EQ(vignette->end(), 0.9f);
    EXPECT_EQ(
        make<filters::PrewittEdgeDetection>(Key::PrewittEdgeDetection, {number("edgeStrength", 3)})
            ->edgeStrength(),
        3.0f);
    const auto monochrome = make<filters::MonochromeFilter>(
        Key::MonochromeFilter, {text("color", "transparent"), number("intensity", 0.5f)});
    EXPECT_EQ(monochrome->color(), Color::transparent());
    EXPECT_EQ(monochrome->intensity(), 0.5f);
    EXPECT_EQ(make<filters::BrightnessAdjustment>(Key::BrightnessAdjustment,
                                                  {number("brightness", -0.2f)})
                  ->brightness(),
              -0.2f);
    EXPECT_EQ(
        make<filters::SaturationAdjustment>(Key::SaturationAdjustment, {number("saturation", 0)})
            ->saturation(),
        0.0f);
}

// With no colour property, MonochromeFilter keeps its warm default; the unrecognised word "Red"
// maps to black, as in the colour table, so the vignette gets black.
TEST(FilterOperationFactoryTest, ColourlessOperationsKeepTheirDefaultColour) {
    const auto monochrome =
        make<filters::MonochromeFilter>(FilterOperationName::MonochromeFilter, {});
    EXPECT_EQ(monochrome->color(), (Color{0.6f, 0.45f, 0.3f, 1}));
    const auto vignette =
        make<filters::Vignette>(FilterOperationName::Vignette, {text("color", "Red")});
    EXPECT_EQ(vignette->color(), Color::black());
}

// A texture or lookup name the bundle cannot supply makes the factory return nothing for all three
// picture-using operations.
TEST(FilterOperationFactoryTest, AMissingPictureGivesNoOperation) {
    FixtureBundle bundle;
    const auto missing = FixtureBundle::missingName();
    EXPECT_FALSE(
        effects::makeFilterOperation(FilterOperationName::DissolveBlend,
                                     {text("texture_image_name", missing), number("mix", 0.3f)}));
    EXPECT_FALSE(effects::makeFilterOperation(FilterOperationName::HardLightBlend,
                                              {text("texture_image_name", missing)}));
    EXPECT_FALSE(effects::makeFilterOperation(FilterOperationName::LookupFilter,
                                              {text("lookup_image_name", missing)}));
}

// A bare texture name or no lookup name is not treated as missing: the operation is still made,
// the lookup without a table, and its other parameters still apply.
TEST(FilterOperationFactoryTest, AnUnnamedPictureStillGivesTheOperation) {
    const auto dissolve = make<filters::DissolveBlend>(
        FilterOperationName::DissolveBlend, {bare("texture_image_name"), number("mix", 0.3f)});
    EXPECT_EQ(dissolve->mix(), 0.3f);
    const auto lookup =
        make<filters::LookupFilter>(FilterOperationName::LookupFilter, {number("intensity", 0.4f)});
    EXPECT_FALSE(lookup->lookupImage());
    EXPECT_EQ(lookup->intensity(), 0.4f);
}

// The texture goes into the blend's first input and the picture into the second, and the grey
// levels show which side is which: 0.75 x 255 is about 191, and 0.32 x 255 is about 82.
TEST(FilterOperationFactoryTest, ABlendsTextureIsItsFirstInput) {
    FixtureBundle bundle;
    const auto white = bundle.addGreyImage("white", 255);
    // mix(first = texture 1.0, second = picture 0.0, 0.25) = 0.75.
    ASSERT_NO_FATAL_FAILURE(expectGreyPictureBecomes(
        effects::makeFilterOperation(FilterOperationName::DissolveBlend,
                                     {text("texture_image_name", white), number("mix", 0.25f)}),
        0, {191, 191, 191}));

    const auto light = bundle.addGreyImage("light", 204);
    // Backdrop = texture 0.8, source = picture 0.2: 2·0.8·0.2 = 0.32.
    expectGreyPictureBecomes(
        effects::makeFilterOperation(FilterOperationName::HardLightBlend,
                                     {text("texture_image_name", light), number("mix", 0)}),
        51, {82, 82, 82});
}

// Two calls with the same properties give distinct operations, each usable on its own.
TEST(FilterOperationFactoryTest, EveryCallMakesNewOperationsAndPictures) {
    FixtureBundle bundle;
    const auto paper = bundle.addGreyImage("paper", 128);
    const std::vector<Property> properties{text("texture_image_name", paper)};
    const auto first = effects::makeFilterOperation(FilterOperationName::DissolveBlend, properties);
    const auto second =
        effects::makeFilterOperation(FilterOperationName::DissolveBlend, properties);
    EXPECT_NE(first, second);
    // Each has its own texture in its first input: both take one picture each.
    EXPECT_TRUE(filters::filterImage(greyPicture(0), first));
    EXPECT_TRUE(filters::filterImage(greyPicture(0), second));
}

// Intensity 0.5 mixes the table's black halfway with the original 200, giving 100.
TEST(FilterOperationFactoryTest, LookupUsesItsTable) {
    FixtureBundle bundle;
    // A table that is black everywhere sends every colour to black.
    const auto table = bundle.addImage("black_table", solidPicture(512, 512, {0, 0, 0}));
    expectGreyPictureBecomes(
        effects::makeFilterOperation(FilterOperationName::LookupFilter,
                                     {text("lookup_image_name", table), number("intensity", 0.5f)}),
        200, {100, 100, 100});
}

// An empty list gives no result at all, while a list whose every step is unknown gives an empty
// one. Names in the wrong case and lookups with missing tables are dropped, and the remaining
// steps keep their order.
TEST(FilterOperationsListTest, LeavesOutUnknownNamesAndMissingPictures) {
    FixtureBundle bundle;
    EXPECT_FALSE(FilterDataModel::operations({}));
    const auto made = FilterDataModel::operations(
        {step("sketchFilter"), step("ContrastAdjustment"),
         step("LookupFilter", {text("lookup_image_name", FixtureBundle::missingName())}),
         step("SketchFilter")});
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<filters::ContrastAdjustment>(made->at(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<filters::SketchFilter>(made->at(1)));
    EXPECT_TRUE(FilterDataModel::operations({step("Nothing")})->empty());
}

// Both dictionaries are keyed by step name, and a later step overwrites an earlier one, so
// contrast is 3. The data dictionary keeps the unknown step (two entries), while the operation
// dictionary holds only steps that make an operation (one). Empty input gives no dictionary.
TEST(FilterOperationsListTest, DictionariesKeepTheLastStepOfAName) {
    const std::vector<FilterData> steps{step("ContrastAdjustment", {number("contrast", 2)}),
                                        step("Unknown"),
                                        step("ContrastAdjustment", {number("contrast", 3)})};
    const auto data = FilterDataModel::filterDataDictionary(steps);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), 2u);
    EXPECT_EQ(data->at("ContrastAdjustment").listProperty.front().valueFloat, 3.0f);
    const auto operations = FilterDataModel::operationDictionary(steps);
    ASSERT_TRUE(operations);
    ASSERT_EQ(operations->size(), 1u);
    EXPECT_EQ(
        std::dynamic_pointer_cast<filters::ContrastAdjustment>(operations->at("ContrastAdjustment"))
            ->contrast(),
        3.0f);
    EXPECT_FALSE(FilterDataModel::filterDataDictionary({}));
    EXPECT_FALSE(FilterDataModel::operationDictionary({}));
}

} // namespace
