/*
 * Tests the backend core's one-time setup from BackendService-Info.json in the main bundle, and
 * the crash reporter and analytics that record under Logs in the home folder. The fixture points
 * the main bundle at a fresh folder and resets the core before and after each test, restoring the
 * earlier bundle path at the end. Each test writes the configuration it needs, then calls
 * configure; anything recorded before that is dropped. The log files and the shared reporter
 * outlive a single test, so tests compare against counts taken first or read only the last lines.
 */
#include "platform/backend/Analytics.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/CrashReporter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// If the file cannot be opened, nothing is copied and the result is empty, which the find-based
// checks tolerate.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test starts from an unconfigured core and a main bundle of its own making.
struct BackendTest : ::testing::Test {
    std::filesystem::path bundle = foundation::homeDirectory() / "test-bundle";
    // Read at construction, before the constructor body switches the main bundle, so the
    // destructor can put the original back.
    std::filesystem::path originalBundle = foundation::Bundle::main().bundlePath();

    BackendTest() {
        std::filesystem::create_directories(bundle);
        foundation::Bundle::setMainBundleDirectory(bundle);
        // Reset after the bundle switch, so the next configure reads this test's file and not a
        // configuration left from another test.
        backend::BackendCore::resetForTesting();
    }
    ~BackendTest() override {
        // Teardown runs in reverse: the core is reset first, then the original bundle path is
        // restored.
        backend::BackendCore::resetForTesting();
        foundation::Bundle::setMainBundleDirectory(originalBundle);
    }
    void writeConfiguration(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // configure reads it.
        std::ofstream(bundle / "BackendService-Info.json") << text;
    }
};

TEST_F(BackendTest, ConfiguresOnceFromTheBundle) {
    writeConfiguration(R"({"project_id": "p1", "storage_bucket": "bucket"})");
    // The storage bucket comes back as a file URL whose last component is the bucket name.
    backend::BackendCore::configure();
    ASSERT_TRUE(backend::BackendCore::isConfigured());
    const auto options = backend::BackendCore::options();
    EXPECT_EQ(options->projectID, "p1");
    ASSERT_TRUE(options->storageBucket);
    EXPECT_TRUE(options->storageBucket->isFileURL());
    EXPECT_EQ(options->storageBucket->lastPathComponent(), "bucket");

    writeConfiguration(R"({"project_id": "p2"})");
    // A second configure with a different project ID is ignored; the first configuration stays.
    backend::BackendCore::configure();
    EXPECT_EQ(backend::BackendCore::options()->projectID, "p1");
}

TEST_F(BackendTest, BadConfigurationLeavesTheCoreUnconfigured) {
    // Five inputs fail alike: empty text, truncated JSON, an array, a number for project_id, and
    // bytes that are not valid UTF-8. Each leaves the core unconfigured and prints the same single
    // line, captured fresh per input.
    for (const char* text : {"", "{", "[]", R"({"project_id": 3})", "\xff\xfe{}"}) {
        writeConfiguration(text);
        foundation::ConsoleCapture console;
        backend::BackendCore::configure();
        EXPECT_FALSE(backend::BackendCore::isConfigured()) << text;
        EXPECT_EQ(console.lines(),
                  std::vector<std::string>{"** backend: BackendService-Info.json has no text "
                                           "\"project_id\""});
    }
    // A missing file gets its own message, distinct from the malformed-file one.
    std::filesystem::remove(bundle / "BackendService-Info.json");
    foundation::ConsoleCapture console;
    backend::BackendCore::configure();
    EXPECT_FALSE(backend::BackendCore::isConfigured());
    EXPECT_EQ(console.lines(),
              std::vector<std::string>{
                  "** backend: BackendService-Info.json is missing from the bundle"});
}

TEST_F(BackendTest, CrashReporterReplacesKeysAndKeepsThemOnDisk) {
    writeConfiguration(R"({"project_id": "p"})");
    backend::BackendCore::configure();
    auto& reporter = backend::CrashReporter::shared();
    reporter.setCustomKeysAndValues({{"EventName", "a"}, {"Other", "x"}});
    // The second call replaces the whole set, so "Other" is gone both from memory and from
    // crash-keys.json.
    reporter.setCustomKeysAndValues({{"EventName", "b"}});
    EXPECT_EQ(reporter.customKeys(), (std::map<std::string, std::string>{{"EventName", "b"}}));
    const auto stored = readText(foundation::homeDirectory() / "Logs/crash-keys.json");
    EXPECT_NE(stored.find("\"EventName\": \"b\""), std::string::npos);
    EXPECT_EQ(stored.find("Other"), std::string::npos);
}

TEST_F(BackendTest, CrashReporterFormatsItsArguments) {
    writeConfiguration(R"({"project_id": "p"})");
    backend::BackendCore::configure();
    auto& reporter = backend::CrashReporter::shared();
    // The shared reporter keeps lines from earlier tests, so new lines are counted from here.
    const auto before = reporter.logLines().size();
    reporter.log("%@, %@", {"one", "two"});
    // "%@" placeholders take the arguments in order; a placeholder left without an argument stays
    // literal, giving "only and %@".
    reporter.log("%@ and %@", {"only"});
    const auto lines = reporter.logLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "one, two");
    EXPECT_EQ(lines[before + 1], "only and %@");
    EXPECT_NE(readText(foundation::homeDirectory() / "Logs/crash-log.txt").find("one, two\n"),
              std::string::npos);
}

TEST_F(BackendTest, NothingIsRecordedBeforeConfiguration) {
    auto& reporter = backend::CrashReporter::shared();
    const auto before = reporter.logLines().size();
    // Both calls come before configure, so neither reaches the reporter's lines or
    // analytics.jsonl.
    reporter.log("dropped");
    backend::Analytics::logEvent("dropped_event", nlohmann::json::object());
    EXPECT_EQ(reporter.logLines().size(), before);
    EXPECT_EQ(readText(foundation::homeDirectory() / "Logs/analytics.jsonl").find("dropped_event"),
              std::string::npos);
}

TEST_F(BackendTest, AnalyticsWritesOneJsonLinePerEvent) {
    writeConfiguration(R"({"project_id": "p"})");
    backend::BackendCore::configure();
    backend::Analytics::logEvent("select_content", {{"item_id", "id-3"}, {"item_name", "3"}});
    backend::Analytics::logEvent("no_parameters", nullptr);

    std::ifstream file(foundation::homeDirectory() / "Logs/analytics.jsonl");
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(file, line);)
        events.push_back(nlohmann::json::parse(line));
    // Earlier tests append to the same file, so only the last two lines belong to this test.
    ASSERT_GE(events.size(), 2u);
    const auto& first = events[events.size() - 2];
    EXPECT_EQ(first["name"], "select_content");
    EXPECT_EQ(first["parameters"]["item_id"], "id-3");
    EXPECT_TRUE(first["time"].is_number());
    // An event logged with null parameters is stored with an empty object.
    EXPECT_EQ(events.back()["parameters"], nlohmann::json::object());
}

} // namespace
