/*
 * Runs effects::decodeFilterCatalogue over a table of JSON texts, each changing one thing in an
 * otherwise complete record. Every case either decodes or makes the whole file fail as
 * ErrorKind::corrupt, with a message that starts with the path to the bad value: the record key
 * first, then dotted keys and list indices. fileWith builds the base record, and the cases splice
 * in an order, extra record keys or a blend parameter. Two more tests check that each decoded
 * field lands where it belongs, and that a null text value comes back as absent rather than empty.
 */
#include "effects/CatalogueDecoding.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A record with every key, with `field` spliced in where a test needs it.
std::string
fileWith(const std::string& orderValue, const std::string& extraRecordKeys = "",
         const std::string& parameter = R"("property_name": "mix", "value_float": 0.5)") {
    // orderValue is spliced in raw, so "2" is a number, "\"2\"" is text and "true" is a bool.
    // extraRecordKeys goes just before "default_filters", so it must end with ", ". parameter
    // becomes the blend's only property object. The record "a" has one before_blend step and one
    // custom filter, and no after_blend.
    return R"({"a": {"order": )" + orderValue +
           R"(, "name": "Pencil", "template_image_name": "thumb_pencil", )" + extraRecordKeys +
           R"("default_filters": {"before_blend": [{"filter_name": "SketchFilter", "list_property": []}],
                                  "blend": {"filter_name": "DissolveBlend", "list_property": [{)" +
           parameter + R"(}]}},
             "custom_filters": [{"filter_name": "BrightnessAdjustment", "list_property": []}]}})";
}

// `reason` is how the failure's message starts; empty for a file that decodes.
struct DecodeCase {
    // Becomes the case's printed form and, through caseName, its gtest name.
    const char* label;
    // The whole catalogue file to decode, not just one record.
    std::string text;
    // Compared as a prefix only, so the decoder may add detail after it.
    std::string reason;
};

// Without this overload, gtest would print a failing case's parameter as raw bytes; with it, the
// label is printed.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.label;
}

// Path prefix of the first blend parameter in fileWith's record. A case appends the key and the
// problem, e.g. "value_float: a number was expected, found text".
constexpr const char* mixValue = R"(record "a", default_filters.blend.list_property[0].)";

class CatalogueDecodeRules : public testing::TestWithParam<DecodeCase> {};

TEST_P(CatalogueDecodeRules, DecodesOrFailsTheWholeFileSayingWhere) {
    const auto& c = GetParam();
    const auto decoded = effects::decodeFilterCatalogue(c.text);
    // An empty reason means the text must decode; the error message is streamed only if that check
    // fails.
    if (c.reason.empty()) {
        EXPECT_TRUE(decoded.ok()) << decoded.error().message;
        return;
    }
    ASSERT_FALSE(decoded.ok());
    // Every rejection, whether a type mismatch, a missing key or invalid JSON, must report the
    // same kind.
    EXPECT_EQ(decoded.error().kind, foundation::ErrorKind::corrupt);
    // If the message is shorter than reason, substr returns all of it and the comparison fails, as
    // it should.
    EXPECT_EQ(decoded.error().message.substr(0, c.reason.size()), c.reason);
}

// "2.0" counts as a whole number, but 2.5 does not. 18446744073709551615 is 2^64 − 1, above the
// largest signed 64-bit value, and is rejected. 1e39 is past the float maximum of about 3.4e38 and
// prints as 1e+39. A null required key reads as missing, while a null optional value or null
// default_filters is accepted. One bad record fails the whole file and names "b". The malformed
// text is 18 characters long, so column 19 is where the input ends.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueDecodeRules,
    testing::Values(
        DecodeCase{"integral order", fileWith("2"), ""},
        DecodeCase{"integral order written with a fraction", fileWith("2.0"), ""},
        DecodeCase{"fractional order", fileWith("2.5"),
                   R"(record "a", order: 2.5 is not a 64-bit whole number)"},
        DecodeCase{"order as text", fileWith(R"("2")"),
                   R"(record "a", order: a whole number was expected, found text)"},
        DecodeCase{"order as bool", fileWith("true"),
                   R"(record "a", order: a whole number was expected, found true or false)"},
        DecodeCase{"order beyond 64 bits", fileWith("18446744073709551615"),
                   R"(record "a", order: 18446744073709551615 is not a 64-bit whole number)"},
        DecodeCase{"unknown keys are ignored", fileWith("1", R"("colour": [1, 2], )"), ""},
        DecodeCase{"null optional value",
                   fileWith("1", "", R"("property_name": "mix", "value_string": null)"), ""},
        DecodeCase{"number given as text",
                   fileWith("1", "", R"("property_name": "mix", "value_float": "0.5")"),
                   mixValue + std::string("value_float: a number was expected, found text")},
        DecodeCase{"text given as number",
                   fileWith("1", "", R"("property_name": "mix", "value_string": 3)"),
                   mixValue + std::string("value_string: text was expected, found a number")},
        DecodeCase{"min of the wrong type",
                   fileWith("1", "", R"("property_name": "mix", "min": [])"),
                   mixValue + std::string("min: a number was expected, found a list")},
        DecodeCase{"number too large for a 32-bit float",
                   fileWith("1", "", R"("property_name": "mix", "max": 1e39)"),
                   mixValue + std::string("max: 1e+39 is too large for a 32-bit float")},
        DecodeCase{"parameter without a name", fileWith("1", "", R"("value_float": 1)"),
                   mixValue + std::string("property_name: missing")},
        DecodeCase{"record without a thumbnail", R"({"a": {"order": 1, "name": "x"}})",
                   R"(record "a", template_image_name: missing)"},
        DecodeCase{"record without a name", R"({"a": {"order": 1, "template_image_name": "t"}})",
                   R"(record "a", name: missing)"},
        DecodeCase{"record without an order", R"({"a": {"name": "x", "template_image_name": "t"}})",
                   R"(record "a", order: missing)"},
        DecodeCase{"name of the wrong type",
                   R"({"a": {"order": 1, "name": 5, "template_image_name": "t"}})",
                   R"(record "a", name: text was expected, found a number)"},
        DecodeCase{"required key present but null",
                   R"({"a": {"order": 1, "name": null, "template_image_name": "t"}})",
                   R"(record "a", name: missing)"},
        DecodeCase{"step without its property list",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "custom_filters": [{"filter_name": "ContrastAdjustment"}]}})",
                   R"(record "a", custom_filters[0].list_property: missing)"},
        DecodeCase{"step without a name",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "custom_filters": [{"list_property": []}]}})",
                   R"(record "a", custom_filters[0].filter_name: missing)"},
        DecodeCase{
            "step list that is an object",
            R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "default_filters": {"before_blend": {}}}})",
            R"(record "a", default_filters.before_blend: a list was expected, found an object)"},
        DecodeCase{"blend that is a list",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "default_filters": {"blend": []}}})",
                   R"(record "a", default_filters.blend: an object was expected, found a list)"},
        DecodeCase{"null default filters",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t",
                             "default_filters": null}})",
                   ""},
        DecodeCase{"one good record and one bad",
                   R"({"a": {"order": 1, "name": "x", "template_image_name": "t"},
                       "b": {"order": 1.5, "name": "y", "template_image_name": "t"}})",
                   R"(record "b", order: 1.5 is not a 64-bit whole number)"},
        DecodeCase{"record that is not an object", R"({"a": 3})",
                   R"(record "a": an object was expected, found a number)"},
        DecodeCase{"top level that is a list",
                   R"([{"order": 1, "name": "x", "template_image_name": "t"}])",
                   "the top level must be an object, found a list"},
        DecodeCase{"malformed JSON", R"({"a": {"order": 1,)",
                   "not valid JSON: parse error at line 1, column 19"},
        DecodeCase{"empty object", "{}", ""}),
    [](const testing::TestParamInfo<DecodeCase>& info) {
        // gtest rejects duplicate parameter names, so labels must stay distinct after caseName.
        return testsupport::caseName(info.param.label);
    });

// Puts a value in every parameter key at once; the integers -1 and 2 must come back as the floats
// -1.0f and 2.0f.
TEST(CatalogueDecodingTest, ReadsEveryField) {
    const auto filters = effects::decodeFilterCatalogue(fileWith(
        "7", "",
        R"("property_name": "mix", "value_float": 0.25, "value_string": "paper", "min": -1, "max": 2)"));
    ASSERT_TRUE(filters.ok()) << filters.error().message;
    ASSERT_EQ(filters.value().size(), 1u);
    const FilterDataModel& filter = *filters.value().front();
    EXPECT_EQ(filter.order, 7);
    EXPECT_EQ(filter.name, "Pencil");
    EXPECT_EQ(filter.templateImageName, "thumb_pencil");
    ASSERT_TRUE(filter.defaultFilters);
    ASSERT_TRUE(filter.defaultFilters->beforeBlend);
    EXPECT_EQ(filter.defaultFilters->beforeBlend->front(), (FilterData{"SketchFilter", {}}));
    // fileWith writes no after_blend, so it must stay absent rather than become an empty list.
    EXPECT_FALSE(filter.defaultFilters->afterBlend);
    ASSERT_TRUE(filter.defaultFilters->blend);
    EXPECT_EQ(filter.defaultFilters->blend->listProperty.front(),
              (Property{"mix", 0.25f, "paper", -1.0f, 2.0f}));
    ASSERT_TRUE(filter.customFilters);
    EXPECT_EQ(filter.customFilters->front().filterName, "BrightnessAdjustment");
    // None of the operation fields comes from the file, so decoding leaves them all unset.
    EXPECT_FALSE(filter.operationBeforeBlend || filter.operationBlend ||
                 filter.operationAfterBlend);
}

// A null value_string must decode as an absent optional, not as an empty string.
TEST(CatalogueDecodingTest, NullTextIsAbsent) {
    const auto filters = effects::decodeFilterCatalogue(
        fileWith("1", "", R"("property_name": "mix", "value_string": null)"));
    ASSERT_TRUE(filters.ok()) << filters.error().message;
    EXPECT_FALSE(filters.value().front()->defaultFilters->blend->listProperty.front().valueString);
}

} // namespace
