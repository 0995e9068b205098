/*
 * Pins down two text formatters with tables of inputs and their expected strings.
 */
#include "common/NumberFormatting.h"

#include <gtest/gtest.h>

namespace {

// Whole numbers keep a trailing .0. Other values use the shortest digits that round-trip, in
// exponent form for 1e16 and 1.1444091796875e-05 but not for 0.0001.
TEST(NumberFormattingTest, ShortestDecimal) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {6.0, "6.0"},
        {5.5, "5.5"},
        {0.0, "0.0"},
        {0.1, "0.1"},
        {6.000001, "6.000001"},
        {1.1444091796875e-05, "1.1444091796875e-05"},
        {0.0001, "0.0001"},
        {123456.0, "123456.0"},
        {1e16, "1e+16"},
        {-2.5, "-2.5"},
        {20.0 / 3, "6.666666666666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::shortestDecimal(c.value), c.text) << c.value;
}

// Units step by 1000 and round half up: 1499 is 1 KB, 1500 is 2 KB, and 999,500 rounds into 1 MB.
// Zero is spelled out and 1 byte is singular. MB shows one decimal and GB two, and a zero decimal
// is dropped (5 MB).
TEST(NumberFormattingTest, ByteCount) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Zero KB"},        {1, "1 byte"},       {999, "999 bytes"},           {1000, "1 KB"},
        {1499, "1 KB"},        {1500, "2 KB"},      {999'499, "999 KB"},          {999'500, "1 MB"},
        {6'291'456, "6.3 MB"}, {5'000'000, "5 MB"}, {12'345'678'901, "12.35 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::formatByteCount(c.bytes), c.text) << c.bytes;
}

} // namespace
