/*
 * Tests the JSON reading helpers against a shared set of hostile documents and against explicit
 * limits. parseJson must turn every malformed or over-limit document into a corrupt or tooLarge
 * error. The message must start with the given source name and carry no raw library exception
 * text, while valid JSON of an unwanted shape still parses. decodeJson turns exceptions thrown in
 * a decoding callback into errors, and printJson replaces invalid UTF-8. readJsonFile and
 * Bundle::jsonObject apply the same rules to files, naming the path and refusing pipes.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/JsonReading.h"
#include "tests/support/HostileJson.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Documents that are JSON, only not of the shape any reader wants.
bool isWellFormed(const testsupport::HostileJson& document) {
    // Matched against the documents' names exactly as the hostile set spells them.
    const std::string name = document.name;
    return name == "a list at the top" || name == "text at the top" ||
           name == "a number at the top" || name == "null" || name == "wrong types inside";
}

TEST(JsonReadingTest, HostileDocumentsAreErrorsNamingTheSource) {
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto parsed = parseJson(document.text, "the test's answer");
        if (isWellFormed(document)) {
            EXPECT_TRUE(parsed) << document.name << ": " << parsed.error().message;
            continue;
        }
        ASSERT_FALSE(parsed) << document.name;
        EXPECT_TRUE(parsed.error().kind == ErrorKind::corrupt ||
                    parsed.error().kind == ErrorKind::tooLarge)
            << document.name;
        EXPECT_TRUE(parsed.error().message.starts_with("the test's answer: "))
            << document.name << ": " << parsed.error().message;
        // The library's own exception prefix must not leak into messages.
        EXPECT_EQ(parsed.error().message.find("[json.exception"), std::string::npos)
            << document.name << ": " << parsed.error().message;
    }
}

TEST(JsonReadingTest, LimitsRefuseBeforeParsing) {
    // Four nested arrays need a depth of 4, so a limit of 3 refuses the text and a limit of 4
    // accepts it.
    const auto nested = parseJson("[[[[1]]]]", "nested", {.maxDepth = 3});
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error().kind, ErrorKind::tooLarge);
    EXPECT_TRUE(parseJson("[[[[1]]]]", "nested", {.maxDepth = 4}));
    // The text is nine bytes, one over the limit.
    const auto large = parseJson("[1, 2, 3]", "large", {.maxBytes = 8});
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error().kind, ErrorKind::tooLarge);
}

TEST(JsonReadingTest, ObjectsOnlyWhereAnObjectIsWanted) {
    EXPECT_TRUE(parseJsonObject(R"({"a": 1})", "object"));
    const auto list = parseJsonObject("[1]", "the list");
    ASSERT_FALSE(list);
    // The message is the source name, a colon and the reason.
    EXPECT_EQ(list.error().message, "the list: not a JSON object");
}

TEST(JsonReadingTest, DecodingTurnsTheLibrarysThrowsIntoErrors) {
    const auto document = parseJson(R"({"name": 3, "list": [1]})", "doc").value();
    struct Case {
        const char* name;
        std::function<Result<std::string>(const Json&)> decode;
    };
    // Each callback makes the library throw in a different way: a missing key, a type mismatch and
    // an index past the end. decodeJson must report each as corrupt with the source name prefixed.
    const Case cases[] = {{"a missing key read with at()",
                           [](const Json& json) -> Result<std::string> {
                               return json.at("absent").dump();
                           }},
                          {"a number read as text",
                           [](const Json& json) -> Result<std::string> {
                               return json.at("name").get<std::string>();
                           }},
                          {"an index past the end", [](const Json& json) -> Result<std::string> {
                               return std::to_string(json.at("list").at(5).get<int>());
                           }}};
    for (const auto& c : cases) {
        const auto decoded = decodeJson(document, "doc", c.decode);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error().kind, ErrorKind::corrupt) << c.name;
        EXPECT_TRUE(decoded.error().message.starts_with("doc: ")) << decoded.error().message;
    }
    // A callback that doesn't throw passes its value through, here the list's size of 1.
    const auto plain =
        decodeJson(document, "doc", [](const Json& json) { return json.at("list").size(); });
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.value(), 1u);
}

TEST(JsonReadingTest, PrintingReplacesInvalidUtf8InsteadOfThrowing) {
    const Json value = {{"file", std::string("photo\xff.jpg")}};
    // The 0xff byte becomes the three-byte UTF-8 encoding of U+FFFD, and the output is compact,
    // with no spaces.
    EXPECT_EQ(printJson(value), "{\"file\":\"photo\xef\xbf\xbd.jpg\"}");
}

class JsonFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = homeDirectory() / "JsonFiles";
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder;
};

TEST_F(JsonFileTest, FilesOfHostileJsonAreErrors) {
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto path = m_folder / "document.json";
        // The same path is rewritten for each document, replacing the previous one.
        ASSERT_TRUE(writeAtomically(path, Data::fromString(document.text)));
        const auto read = readJsonFile(path);
        // Exactly the well-formed documents read, since the file reader accepts any JSON value
        // regardless of shape.
        EXPECT_EQ(read.ok(), isWellFormed(document)) << document.name;
        if (!read) {
            EXPECT_NE(read.error().message.find(path.string()), std::string::npos)
                << document.name << ": " << read.error().message;
        }
    }
}

TEST_F(JsonFileTest, BundleResourcesOfHostileJsonAreErrors) {
    const Bundle bundle(m_folder);
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        ASSERT_TRUE(writeAtomically(m_folder / "Resource.json", Data::fromString(document.text)));
        const auto read = bundle.jsonObject("Resource", "json");
        // jsonObject accepts only an object at the top, so of the well-formed documents only
        // "wrong types inside" passes.
        EXPECT_EQ(read.ok(), std::string(document.name) == "wrong types inside") << document.name;
    }
}

TEST_F(JsonFileTest, APipeIsRefusedWithoutWaitingForAWriter) {
    const auto pipe = m_folder / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Must return at once as unsupported instead of blocking on open.
    const auto read = readJsonFile(pipe);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ErrorKind::unsupported) << read.error().message;
}

} // namespace
} // namespace foundation
