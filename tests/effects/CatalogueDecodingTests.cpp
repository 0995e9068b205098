#include "effects/CatalogueDecoding.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A record with every key, with `field` spliced in where a test needs it.
std::string
fileWith(const std::string& orderValue, const std::string& extraRecordKeys = "",
         const std::string& parameter = R"("property_name": "mix", "value_float": 0.5)") {
    return R"({"a": {"order": )" + orderValue +
           R"(, "name": "Pencil", "template_image_name": "thumb_pencil", )" + extraRecordKeys +
           R"("default_filters": {"before_blend": [{"filter_name": "SketchFilter", "list_property": []}],
                                  "blend": {"filter_name": "DissolveBlend", "list_property": [{)" +
           parameter + R"(}]}},
             "custom_filters": [{"filter_name": "BrightnessAdjustment", "list_property": []}]}})";
}

struct DecodeCase {
    const char* label;
    std::string text;
    bool decodes;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.label;
}

class CatalogueDecodeRules : public testing::TestWithParam<DecodeCase> {};

TEST_P(CatalogueDecodeRules, DecodesOrFailsTheWholeFile) {
    const auto& c = GetParam();
    EXPECT_EQ(decodeFilterCatalogue(c.text).has_value(), c.decodes) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueDecodeRules,
    testing::Values(
        DecodeCase{"integral order", fileWith("2"), true},
        DecodeCase{"integral order written with a fraction", fileWith("2.0"), true},
        DecodeCase{"fractional order", fileWith("2.5"), false},
        DecodeCase{"order as text", fileWith(R"("2")"), false},
        DecodeCase{"order as bool", fileWith("true"), false},
        DecodeCase{"order beyond 64 bits", fileWith("18446744073709551615"), false},
        DecodeCase{"unknown keys are ignored", fileWith("1", R"("colour": [1, 2], )"), true},
        DecodeCase{"null optional value",
                   fileWith("1", "", R"("property_name": "mix", "value_string": null)"), true},
        DecodeCase{"number given as text",
                   fileWith("1", "", R"("property_name": "mix", "value_float": "0.5")"), false},
        DecodeCase{"text given as number",
                   fileWith("1", "", R"("property_name": "mix", "value_string": 3)"), false},
        DecodeCase{"min of the wrong type",
                   fileWith("1", "", R"("property_name": "mix", "min": [])"), false},
        DecodeCase{"number too large for a 32-bit float",
                   fileWith("1", "", R"("property_name": "mix", "max": 1e39)"), false},
        DecodeCase{"parameter without a name", fileWith("1", "", R"("value_float": 1)"), false},
        DecodeCase{"record without a thumbnail", R"({"a": {"order": 1, "name": "x"}})", false},
        DecodeCase{"record without a name", R"({"a": {"order": 1, "template_image_name": "t"}})",
                   false},
        DecodeCase{"record without an order", R"({"a": {"name": "x", "template_image_name": "t"}})",
                   false},
        DecodeCase{"name of the wrong type",
                   R"({"a": {"order": 1, "name": 5, "template_image_name": "t"}})", false},
        DecodeCase{"required key present but null",
                   R"({"a": {"order": 1, "name": null, "template_image_name": "t"}})", false},
        DecodeCase{"step without its property list",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "custom_filters": [{"filter_name": "ContrastAdjustment"}]}})",
                   false},
        DecodeCase{"step without a name",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "custom_filters": [{"list_property": []}]}})",
                   false},
        DecodeCase{"step list that is an object",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "default_filters": {"before_blend": {}}}})",
                   false},
        DecodeCase{"blend that is a list",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "default_filters": {"blend": []}}})",
                   false},
        DecodeCase{"null default filters",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "default_filters": null}})",
                   true},
        DecodeCase{"one good record and one bad",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t"},
                       "b": {"order": 1.5, "name": "y", "template_image_name": "t"}})",
                   false},
        DecodeCase{"record that is not an object", R"({"a": 3})", false},
        DecodeCase{"top level that is a list",
                   R"([{"order": 1, "name": "x", "template_image_name": "t"}])", false},
        DecodeCase{"malformed JSON", R"({"a": {"order": 1,)", false},
        DecodeCase{"empty object", "{}", true}));

TEST(CatalogueDecodingTest, ReadsEveryField) {
    const auto filters = decodeFilterCatalogue(fileWith(
        "7", "",
        R"("property_name": "mix", "value_float": 0.25, "value_string": "paper", "min": -1, "max": 2)"));
    ASSERT_TRUE(filters);
    ASSERT_EQ(filters->size(), 1u);
    const FilterDataModel& filter = *filters->front();
    EXPECT_EQ(filter.order, 7);
    EXPECT_EQ(filter.name, "Pencil");
    EXPECT_EQ(filter.templateImageName, "thumb_pencil");
    ASSERT_TRUE(filter.defaultFilters);
    ASSERT_TRUE(filter.defaultFilters->beforeBlend);
    EXPECT_EQ(filter.defaultFilters->beforeBlend->front(), (FilterData{"SketchFilter", {}}));
    EXPECT_FALSE(filter.defaultFilters->afterBlend);
    ASSERT_TRUE(filter.defaultFilters->blend);
    EXPECT_EQ(filter.defaultFilters->blend->listProperty.front(),
              (Property{"mix", 0.25f, "paper", -1.0f, 2.0f}));
    ASSERT_TRUE(filter.customFilters);
    EXPECT_EQ(filter.customFilters->front().filterName, "BrightnessAdjustment");
    EXPECT_FALSE(filter.operationBeforeBlend || filter.operationBlend ||
                 filter.operationAfterBlend);
}

TEST(CatalogueDecodingTest, NullTextIsAbsent) {
    const auto filters =
        decodeFilterCatalogue(fileWith("1", "", R"("property_name": "mix", "value_string": null)"));
    ASSERT_TRUE(filters);
    EXPECT_FALSE(filters->front()->defaultFilters->blend->listProperty.front().valueString);
}

} // namespace
