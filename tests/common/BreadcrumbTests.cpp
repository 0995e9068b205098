/*
 * Checks how breadcrumb parameters are written as text and how logging a breadcrumb updates the
 * crash reporter. The first test compares each value's described() output with a
 * dictionary-literal form. The second configures the backend, seeds stale custom keys, logs one
 * event, and then inspects the reporter's keys and its last log lines.
 */
#include "common/Breadcrumb.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/CrashReporter.h"

#include <gtest/gtest.h>

namespace {

// Keys come out sorted whatever their insertion order: b goes in before a, but a prints first. An
// empty dictionary prints as [:] and null prints as nil. Doubles keep a decimal point (1.0), and
// quotes, backslashes and newlines inside strings are escaped.
TEST(BreadcrumbTest, DescribesParametersAsADictionaryLiteral) {
    using Dictionary = BreadcrumbValue::Dictionary;
    using List = BreadcrumbValue::List;
    const struct {
        BreadcrumbValue value;
        const char* text;
    } cases[] = {
        {Dictionary{}, "[:]"},
        {Dictionary{{"source", "camera"}}, R"(["source": "camera"])"},
        {Dictionary{{"b", 2}, {"a", true}}, R"(["a": true, "b": 2])"},
        {Dictionary{{"list", List{1, 2.5}}}, R"(["list": [1, 2.5]])"},
        {Dictionary{{"none", nullptr}}, R"(["none": nil])"},
        {Dictionary{{"ratio", 1.0}, {"nested", Dictionary{{"k", List{}}}}},
         R"(["nested": ["k": []], "ratio": 1.0])"},
        {Dictionary{{"say \"hi\"", "a\\b\n"}}, R"(["say \"hi\"": "a\\b\n"])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.described(), c.text);
}

TEST(BreadcrumbTest, ReplacesTheEventNameKeyAndLogsTwoLines) {
    backend::BackendCore::configure();
    ASSERT_TRUE(backend::BackendCore::isConfigured());
    auto& reporter = backend::CrashReporter::shared();
    // Two keys are seeded first to show that logging replaces the whole key set rather than
    // merging into it: Stale must be gone afterwards.
    reporter.setCustomKeysAndValues({{"EventName", "earlier"}, {"Stale", "yes"}});

    common::logBreadcrumb("photo_picker_open", {{"source", "camera"}});

    EXPECT_EQ(reporter.customKeys(),
              (std::map<std::string, std::string>{{"EventName", "photo_picker_open"}}));
    const auto lines = reporter.logLines();
    // Only the last two lines are checked, since configuring the backend may log lines of its own.
    // The second logged line adds an ellipsis after the event name.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], R"(photo_picker_open, ["source": "camera"])");
    EXPECT_EQ(lines.back(), "photo_picker_open\u2026, [\"source\": \"camera\"]");
}

} // namespace
