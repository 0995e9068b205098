/*
 * Checks colorFromHexString against a table of texts. Each channel is expected to equal its byte
 * value divided by 255, and alpha is always 1. A printer quotes the text in failure messages, and
 * the name generator turns each text into a test name.
 */
#include "common/HexColor.h"
#include "tests/support/CaseNames.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

struct HexCase {
    const char* text;
    int red, green, blue;
};

void PrintTo(const HexCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class HexColorTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColorTest, ReadsTheLowest24Bits) {
    const auto& c = GetParam();
    const auto color = colorFromHexString(c.text);
    EXPECT_DOUBLE_EQ(color.red, c.red / 255.0);
    EXPECT_DOUBLE_EQ(color.green, c.green / 255.0);
    EXPECT_DOUBLE_EQ(color.blue, c.blue / 255.0);
    EXPECT_DOUBLE_EQ(color.alpha, 1.0);
}

// The rows pin down parsing. An optional 0x prefix and leading spaces are accepted, and hex digits
// may be in either case. Reading stops at the first non-hex character, so 12G4 keeps only 0x12.
// Bits above the lowest 24 are dropped. A leading # or no digits at all gives black, and an
// over-long text gives white.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColorTest,
    ::testing::Values(HexCase{"7B7A7B", 123, 122, 123}, HexCase{"#7B7A7B", 0, 0, 0},
                      HexCase{"FF7B7A7B", 123, 122, 123}, HexCase{"7b7a7b", 123, 122, 123},
                      HexCase{"0x7B7A7B", 123, 122, 123}, HexCase{"  FF", 0, 0, 255},
                      HexCase{"12G4", 0, 0, 0x12}, HexCase{"", 0, 0, 0},
                      HexCase{"not a colour", 0, 0, 0},
                      HexCase{"123456789ABCDEF012", 255, 255, 255}),
    [](const testing::TestParamInfo<HexCase>& info) {
        const std::string text = info.param.text;
        // The empty text gets a fixed name because a generated test name cannot be empty.
        return text.empty() ? std::string("empty") : "text_" + testsupport::caseName(text);
    });

} // namespace
