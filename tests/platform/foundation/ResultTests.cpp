/*
 * Tests Result<T> and the VELMORA_TRY macro. The macro yields the success value, or returns the
 * error at once from the enclosing Result-returning function, and it works on void results and
 * move-only values. The tests also check Error::prefixed, valueOr, and compile-time rules for
 * which arguments may construct a Result.
 */
#include "platform/foundation/Result.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;

namespace {

Result<int> parseDigit(char c) {
    if (c < '0' || c > '9')
        return Error{ErrorKind::invalidInput, std::string("not a digit: ") + c};
    // A digit character minus '0' gives 0 to 9, which converts implicitly into a successful
    // Result<int>.
    return c - '0';
}

Result<int> sumOfDigits(const std::string& text) {
    int sum = 0;
    for (char c : text)
        sum += VELMORA_TRY(parseDigit(c));
    return sum;
}

Result<void> requireEven(int n) {
    // An Error built from a message alone gets the failed kind, as the test below checks.
    if (n % 2)
        return Error{"odd"};
    // Empty braces make a successful Result<void>.
    return {};
}

Result<std::string> describeEven(int n) {
    VELMORA_TRY(requireEven(n));
    return std::to_string(n) + " is even";
}

Result<std::unique_ptr<int>> boxed(int n) {
    return std::make_unique<int>(n);
}

Result<int> unbox(int n) {
    // TRY moves the unique_ptr out of the result, so it can be dereferenced directly.
    return *VELMORA_TRY(boxed(n));
}

} // namespace

TEST(ResultTest, TryYieldsValuesAndPassesTheFirstErrorUp) {
    Result<int> sum = sumOfDigits("123");
    ASSERT_TRUE(sum.ok());
    EXPECT_EQ(sum.value(), 6);

    Result<int> failed = sumOfDigits("1x3");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, ErrorKind::invalidInput);
    EXPECT_EQ(failed.error().message, "not a digit: x");
}

TEST(ResultTest, TryWorksOnVoidResultsAndMoveOnlyValues) {
    EXPECT_EQ(describeEven(4).value(), "4 is even");
    Result<std::string> odd = describeEven(3);
    ASSERT_FALSE(odd.ok());
    EXPECT_EQ(odd.error().kind, ErrorKind::failed);
    EXPECT_EQ(unbox(7).value(), 7);
}

TEST(ResultTest, PrefixedKeepsTheKind) {
    Error error = Error{ErrorKind::corrupt, "bad header"}.prefixed("photo.png: ");
    EXPECT_EQ(error.kind, ErrorKind::corrupt);
    EXPECT_EQ(error.message, "photo.png: bad header");
    EXPECT_EQ(parseDigit('x').valueOr(-1), -1);
}

// A message that converts to the value too (a pointer converts to bool) must not
// quietly become a success; one that does not is an error as before.
static_assert(!std::is_constructible_v<Result<bool>, const char*>);
// A string literal arrives as a reference to a char array, not only as a decayed pointer, so both
// forms must be refused.
static_assert(!std::is_constructible_v<Result<bool>, const char (&)[8]>);
static_assert(std::is_constructible_v<Result<int>, std::string>);
static_assert(std::is_constructible_v<Result<bool>, bool>);
static_assert(std::is_constructible_v<Result<bool>, Error>);
static_assert(std::is_constructible_v<Result<std::string>, std::string>);
static_assert(std::is_constructible_v<Result<std::string>, const std::string&>);

TEST(ResultTest, ABoolResultMadeFromAMessageIsAnError) {
    const auto refuse = []() -> Result<bool> {
        // Wrapping the message in Error explicitly is how a bool-valued function reports a
        // failure.
        return Error("no disk");
    };
    const Result<bool> refused = refuse();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "no disk");
}
