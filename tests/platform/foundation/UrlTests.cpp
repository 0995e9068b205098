/*
 * Table-driven tests of the Url type. One table lists valid texts with their expected components,
 * another lists texts that parse must refuse. Further tests check that absoluteString returns the
 * parsed text, how fileURL encodes a filesystem path, how a relative path is resolved, and how
 * appendingPathComponent adds one encoded segment.
 */
#include "platform/foundation/Url.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace foundation {
namespace {

struct ValidCase {
    const char* text;
    const char* scheme;
    const char* host;
    // An empty optional means the text gives no explicit port.
    std::optional<int> port;
    const char* path;
    const char* lastComponent;
    bool isFile;
};

class UrlValidTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(UrlValidTest, ParsesComponents) {
    const auto& expected = GetParam();
    // parse returns an optional-like value that is empty on refusal, so it is checked before any
    // component is read.
    const auto url = Url::parse(expected.text);
    ASSERT_TRUE(url) << expected.text;
    EXPECT_EQ(url->scheme(), expected.scheme);
    EXPECT_EQ(url->host(), expected.host);
    EXPECT_EQ(url->port(), expected.port);
    EXPECT_EQ(url->path(), expected.path);
    EXPECT_EQ(url->lastPathComponent(), expected.lastComponent);
    EXPECT_EQ(url->isFileURL(), expected.isFile);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlValidTest,
    ::testing::Values(
        ValidCase{"https://example.com/models/Candy.mlmodel",
                  "https",
                  "example.com",
                  {},
                  "/models/Candy.mlmodel",
                  "Candy.mlmodel",
                  false},
        ValidCase{"http://localhost:8080/x?y=1#z", "http", "localhost", 8080, "/x", "x", false},
        ValidCase{"HTTPS://Example.com", "https", "Example.com", {}, "", "", false},
        ValidCase{"http://[::1]:80/a/", "http", "[::1]", 80, "/a/", "a", false},
        ValidCase{"file:///tmp/a%20b.png", "file", "", {}, "/tmp/a b.png", "a b.png", true},
        ValidCase{"file://localhost/tmp/x", "file", "localhost", {}, "/tmp/x", "x", true},
        ValidCase{"file:/tmp/x", "file", "", {}, "/tmp/x", "x", true},
        ValidCase{"file:///", "file", "", {}, "/", "/", true},
        ValidCase{"app-settings:", "app-settings", "", {}, "", "", false},
        ValidCase{"mailto:someone@example.com",
                  "mailto",
                  "",
                  {},
                  "someone@example.com",
                  "someone@example.com",
                  false}),
    testsupport::namedByText([](const ValidCase& c) { return c.text; }));

class UrlInvalidTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UrlInvalidTest, IsRefused) {
    EXPECT_FALSE(Url::parse(GetParam())) << GetParam();
}

// Refused texts cover an empty string, a missing or malformed scheme, spaces, an empty host, a
// relative https URL, broken percent escapes, a port that is out of range or not numeric, user
// info, raw non-ASCII and control bytes, a file URL with a remote host or a port, and a relative
// file path.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlInvalidTest,
    ::testing::Values("", "no scheme here", "://example.com", "1http://example.com",
                      "ht tp://example.com", "http://", "http:///path", "https:relative",
                      "https://exa mple.com/", "https://example.com/a b", "http://host/%zz",
                      "http://host/%4", "http://host:99999/", "http://host:port/",
                      "https://user@host/", "http://host/\xc3\xa9", "http://host/\n",
                      "file://remote/tmp/x", "file:relative/x", "file://localhost:80/x"),
    testsupport::namedByText([](const char* text) { return text; }));

TEST(UrlTest, AbsoluteStringGivesBackTheParsedText) {
    for (const char* text :
         {"https://example.com:8443/a%20b/c?q=1&r=2#top", "file:///tmp/x.png", "app-settings:"}) {
        const auto url = Url::parse(text);
        ASSERT_TRUE(url) << text;
        // The round trip keeps the escapes, port, query and fragment exactly as written.
        EXPECT_EQ(url->absoluteString(), text);
    }
}

TEST(UrlTest, FileUrlEncodesTheCharactersAUrlCannotCarry) {
    const auto url = Url::fileURL("/tmp/a b/c#d%e.png");
    EXPECT_TRUE(url.isFileURL());
    // The space, '#' and '%' become %20, %23 and %25 in the text. path gives back the decoded
    // form, and parsing the text again yields an equal Url.
    EXPECT_EQ(url.absoluteString(), "file:///tmp/a%20b/c%23d%25e.png");
    EXPECT_EQ(url.path(), "/tmp/a b/c#d%e.png");
    EXPECT_EQ(url.lastPathComponent(), "c#d%e.png");
    EXPECT_EQ(Url::parse(url.absoluteString()), url);
}

TEST(UrlTest, FileUrlOfARelativePathIsAbsolute) {
    const auto url = Url::fileURL("relative/x.png");
    // A relative path is resolved against the current directory at the time of the call.
    EXPECT_EQ(url.filePath(), std::filesystem::current_path() / "relative/x.png");
}

TEST(UrlTest, AppendingPathComponentAddsOneEncodedSegment) {
    struct Case {
        const char* base;
        const char* name;
        const char* expected;
    };
    for (const auto& [base, name, expected] : {
             // The name stays a single segment, so a '/' inside it becomes %2F. A base that
             // already ends in a slash does not get a second one, and an existing query moves
             // after the new segment.
             Case{"https://host/models", "a b.mlmodel", "https://host/models/a%20b.mlmodel"},
             Case{"https://host/models/", "x", "https://host/models/x"},
             Case{"https://host", "x", "https://host/x"},
             Case{"https://host/d?q=1", "x", "https://host/d/x?q=1"},
             Case{"file:///tmp", "50%/#.png", "file:///tmp/50%25%2F%23.png"},
         }) {
        const auto url = Url::parse(base);
        ASSERT_TRUE(url) << base;
        EXPECT_EQ(url->appendingPathComponent(name).absoluteString(), expected) << base;
    }
}

} // namespace
} // namespace foundation
