// The tools' command lines: known options with their values, and a clear error
// for anything else.
#include "tools/ToolOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Puts a program name in front, as a real argv has one, and allows only the three option names.
// words is taken by value, so the insertion changes only this copy.
foundation::Result<ToolOptions> parse(std::vector<const char*> words) {
    words.insert(words.begin(), "tool");
    return ToolOptions::parse(static_cast<int>(words.size()), words.data(),
                              {"--bundle", "--photos", "--side"});
}

// A repeated option keeps all its values in order, while value() and lastValues() give the last
// one. An option never given has no value and no entry.
TEST(ToolOptionsTest, ReadsKnownOptionsAndKeepsEveryValueOfARepeatedOne) {
    const auto options =
        parse({"--bundle", "out/bundle", "--photos", "a", "--photos", "b", "--side", "-1"});
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options.value().value("--bundle"), "out/bundle");
    EXPECT_EQ(options.value().values("--photos"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options.value().value("--photos"), "b") << "the last one counts as the value";
    EXPECT_EQ(options.value().value("--side"), "-1") << "a value may start with one dash";
    EXPECT_FALSE(options.value().contains("--out"));
    EXPECT_EQ(options.value().value("--out"), std::nullopt);
    EXPECT_EQ(options.value().lastValues(),
              (std::map<std::string, std::string>{
                  {"--bundle", "out/bundle"}, {"--photos", "b"}, {"--side", "-1"}}));
}

// Only the program name is present: no options and no error.
TEST(ToolOptionsTest, NothingGivenIsNoOptions) {
    const auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options.value().lastValues().empty());
}

// A word with two leading dashes after an option is read as the next option, not as its value, as
// the third case shows.
TEST(ToolOptionsTest, RefusesWhatIsNotAKnownOptionWithItsValue) {
    const struct {
        const char* name;
        std::vector<const char*> words;
        const char* message;
    } cases[] = {
        {"unknown option", {"--bundle", "b", "--colour", "red"}, "unknown option --colour"},
        {"last option without a value", {"--bundle"}, "option --bundle needs a value"},
        {"option followed by another",
         {"--bundle", "--side", "3"},
         "option --bundle needs a value"},
        {"word where an option belongs", {"bundle", "b"}, "expected an option, found \"bundle\""},
    };
    for (const auto& c : cases) {
        const auto options = parse(c.words);
        ASSERT_FALSE(options) << c.name;
        EXPECT_EQ(options.error().message, c.message) << c.name;
    }
}

// require checks names in the order given and reports the first absent one, so --bundle is named
// even though --photos is missing too.
TEST(ToolOptionsTest, RequireNamesTheFirstMissingOption) {
    const auto options = parse({"--side", "3"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options.value().require({"--side"}));
    const auto missing = options.value().require({"--side", "--bundle", "--photos"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "missing option --bundle");
}

} // namespace
