/*
 * Tests how Bundle finds resources, reads info values and looks up localized strings. The first
 * test uses the build's real main bundle. The rest use a throwaway bundle folder under the home
 * directory, which the fixture fills with Info.json, English and German Localizable tables, a
 * broken table and a few resources. The fixture then points the main bundle at that folder, so
 * Bundle::main() and the free localizedString both read it. TearDown restores the previous main
 * bundle path and LC_ALL and deletes the folder. LC_ALL is forced to C, so the English table is
 * used unless a test sets another locale.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/LocalizedStrings.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace foundation {
namespace {

namespace fs = std::filesystem;

TEST(MainBundleTest, ReadsTheBuildsInfoAndStrings) {
    const auto bundle = Bundle::main();
    EXPECT_EQ(bundle.infoValue("CFBundleName"), Json("Velmora"));
    EXPECT_EQ(bundle.infoValue("CFBundleShortVersionString"), Json("1.0"));
    // A missing key yields an empty value that tests false.
    EXPECT_FALSE(bundle.infoValue("NoSuchKey"));
    EXPECT_EQ(localizedString("Close", "Close button title"), "Close");
}

// A bundle folder made by the test, with English and German tables and a few
// resources, standing in as the main bundle while the test runs.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything changes, so TearDown can point the main bundle back and later
        // tests in the same process see the real bundle again.
        m_previousMain = Bundle::main().bundlePath();
        // LC_ALL may be unset; the optional keeps that case apart from an empty value, so TearDown
        // can unset it rather than set it.
        if (const char* language = std::getenv("LC_ALL"))
            m_previousLanguage = language;
        ::setenv("LC_ALL", "C", 1);
        m_root = homeDirectory() / "TestBundle";
        write("Info.json", R"({"CFBundleName": "Test"})");
        write("en.lproj/Localizable.json", R"({"Close": "Close it", "Number": 3})");
        write("de.lproj/Localizable.json", R"({"Close": "Schließen"})");
        // Deliberately truncated JSON, so the tests can check that an unparseable table falls back
        // to the key and is reported.
        write("en.lproj/Broken.json", R"({"Close": )");
        write("Frames/Frame1.png", "png");
        write("filters.json", "{}");
        // Exists only under en.lproj, to show that path() looks in the language folder when the
        // bundle root lacks the file.
        write("en.lproj/Only.txt", "text");
        Bundle::setMainBundleDirectory(m_root);
    }
    void TearDown() override {
        Bundle::setMainBundleDirectory(m_previousMain);
        if (m_previousLanguage)
            ::setenv("LC_ALL", m_previousLanguage->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        fs::remove_all(m_root);
    }
    void write(const fs::path& name, std::string_view text) {
        fs::create_directories((m_root / name).parent_path());
        // The temporary ofstream flushes and closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(m_root / name) << text;
    }

    fs::path m_root;
    fs::path m_previousMain;
    std::optional<std::string> m_previousLanguage;
};

TEST_F(BundleTest, FindsResourcesByNameTypeAndFolder) {
    const auto bundle = Bundle::main();
    struct Case {
        const char* name;
        const char* type;
        const char* subdirectory;
        const char* expected;
    };
    // The type may be given with or without its dot, or folded into the name, and a resource in a
    // subfolder is found only when that subfolder is named. Names or subfolders containing .. are
    // refused, as are absolute paths, even when they would land inside the bundle, as
    // ../TestBundle/filters does.
    for (const auto& [name, type, subdirectory, expected] : {
             Case{"filters", "json", "", "filters.json"},
             Case{"filters", ".json", "", "filters.json"},
             Case{"filters.json", "", "", "filters.json"},
             Case{"Frame1", "png", "Frames", "Frames/Frame1.png"},
             Case{"Only", "txt", "", "en.lproj/Only.txt"},
             Case{"Frame1", "png", "", nullptr},
             Case{"missing", "json", "", nullptr},
             Case{"", "json", "", nullptr},
             Case{"../TestBundle/filters", "json", "", nullptr},
             Case{"filters", "json", "../TestBundle", nullptr},
             Case{"/etc/hostname", "", "", nullptr},
         }) {
        const auto found = bundle.path(name, type, subdirectory);
        // url() must agree with path(), giving a file URL for each hit and nothing for each miss.
        if (expected) {
            EXPECT_EQ(found, m_root / expected) << name;
            EXPECT_EQ(bundle.url(name, type, subdirectory), Url::fileURL(m_root / expected));
        } else {
            EXPECT_FALSE(found) << name;
            EXPECT_FALSE(bundle.url(name, type, subdirectory));
        }
    }
}

TEST_F(BundleTest, StringsComeFromThePreferredLanguage) {
    EXPECT_EQ(localizedString("Close", "Close button title"), "Close it");
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(localizedString("Close", "Close button title"), "Schließen");
}

TEST_F(BundleTest, MissingOrUnusableStringsAnswerTheKey) {
    // Captures console output, so the test can check that only the broken table is reported.
    ConsoleCapture capture;
    const auto bundle = Bundle::main();
    EXPECT_EQ(localizedString("Missing", ""), "Missing");
    // Number maps to 3, which is not text, so it is treated like a missing entry and answers the
    // key without a log line.
    EXPECT_EQ(localizedString("Number", ""), "Number");
    EXPECT_EQ(bundle.localizedString("Close", "NoSuchTable"), "Close");
    EXPECT_TRUE(capture.lines().empty());

    // Broken.json exists but fails to parse; unlike a missing table, this produces exactly one
    // console line naming the file.
    EXPECT_EQ(bundle.localizedString("Close", "Broken"), "Close");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Broken.json"), std::string::npos);
}

TEST_F(BundleTest, JsonResourcesAnswerTheObjectOrWhyThereIsNone) {
    // Written after the fixture set up the main bundle, which still finds it.
    write("list.json", "[1, 2]");
    const auto bundle = Bundle::main();
    const auto object = bundle.jsonObject("filters", "json");
    ASSERT_TRUE(object) << object.error().message;
    EXPECT_TRUE(object.value().is_object());

    struct Case {
        const char* name;
        ErrorKind kind;
        const char* mentioned;
    };
    // Each failure carries a kind and a message. A missing file is notFound, while unparseable
    // text or a top-level array is corrupt. The message names the file, the parse position or the
    // wrong shape.
    for (const auto& [name, kind, mentioned] : {
             Case{"missing", ErrorKind::notFound, "missing.json"},
             Case{"Broken", ErrorKind::corrupt, "Broken.json"},
             Case{"Broken", ErrorKind::corrupt, "line 1"},
             Case{"list", ErrorKind::corrupt, "not a JSON object"},
         }) {
        const auto result = bundle.jsonObject(name, "json");
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error().kind, kind) << name;
        EXPECT_NE(result.error().message.find(mentioned), std::string::npos)
            << result.error().message;
    }
}

TEST_F(BundleTest, BundleWithoutInfoAnswersNoValues) {
    fs::remove(m_root / "Info.json");
    EXPECT_FALSE(Bundle::main().infoValue("CFBundleName"));
    // A bundle folder that doesn't exist at all still answers the key instead of failing.
    EXPECT_EQ(Bundle(homeDirectory() / "nowhere").localizedString("Close"), "Close");
}

} // namespace
} // namespace foundation
