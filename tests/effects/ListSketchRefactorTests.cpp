/*
 * Tests ListSketchRefactor::loadFilters against JSON files written into a FixtureBundle: it reads
 * seven named files in a fixed order, sorts each file's records by "order" and appends the files
 * one after another. Absent files are skipped silently; a file that fails to decode or is not
 * valid UTF-8 is skipped with console lines; and every load builds new filter objects.
 */
#include "effects/ListSketchRefactor.h"
#include "platform/filters/Blends.h"
#include "platform/foundation/Console.h"
#include "tests/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using effectstest::FixtureBundle;

// The banner the loader prints before each decode reason, compared verbatim.
constexpr const char* decodeErrorLine = "** ==X==XX=XXX=XX==X== Decode Error ==X==XX=XXX=XX==X==";

// One JSON member holding a key, order, name and a template_image_name; a record without
// template_image_name fails to decode.
std::string record(const std::string& key, int order, const std::string& name) {
    return "\"" + key + "\": {\"order\": " + std::to_string(order) + ", \"name\": \"" + name +
           "\", \"template_image_name\": \"t\"}";
}

// Needs a prior load, since it reads through the filters pointer.
std::vector<std::string> loadedNames() {
    std::vector<std::string> names;
    for (const auto& filter : *ListSketchRefactor::shared().filters)
        names.push_back(filter->name);
    return names;
}

TEST(ListSketchRefactorTest, ListsTheSevenFilesInLoadOrder) {
    EXPECT_EQ(
        ListSketchRefactor::shared().listFileFilterJsonName,
        (std::vector<std::string>{"SketchFilters", "VintageFilters", "LookupPencil", "LookupCoal",
                                  "HardLightBlend", "LookupCoalReverse", "Colorful"}));
}

// With no files the list is made but left empty, and nothing is printed.
TEST(ListSketchRefactorTest, NoFilesGiveAnEmptyListSilently) {
    FixtureBundle bundle;
    foundation::ConsoleCapture console;
    ListSketchRefactor::shared().loadFilters();
    ASSERT_TRUE(ListSketchRefactor::shared().filters);
    EXPECT_TRUE(ListSketchRefactor::shared().filters->empty());
    EXPECT_TRUE(console.lines().empty());
}

// Orders 3, 1, 2 come out as a, b, c, and Colorful's order 0 still comes last because sorting
// stays within a file. An empty object adds nothing.
TEST(ListSketchRefactorTest, SortsEachFileAndKeepsFilesApart) {
    FixtureBundle bundle;
    bundle.writeText("SketchFilters.json", "{" + record("x", 3, "c") + "," + record("y", 1, "a") +
                                               "," + record("z", 2, "b") + "}");
    bundle.writeText("Colorful.json", "{" + record("x", 0, "late file, lowest order") + "}");
    bundle.writeText("VintageFilters.json", "{}");
    ListSketchRefactor::shared().loadFilters();
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"a", "b", "c", "late file, lowest order"}));
}

// One bad record loses the whole file, and a top-level list is rejected. Each failure prints the
// banner and then the file's reason, and loading goes on with later files.
TEST(ListSketchRefactorTest, AFileThatFailsToDecodeIsSkippedWithTheConsoleLineAndItsReason) {
    FixtureBundle bundle;
    bundle.writeText("SketchFilters.json", "{" + record("x", 1, "first") + "}");
    bundle.writeText("VintageFilters.json", "{" + record("x", 1, "lost") +
                                                R"(, "y": {"order": 2, "name": "no thumbnail"}})");
    bundle.writeText("LookupPencil.json", "[]");
    bundle.writeText("Colorful.json", "{" + record("x", 1, "after") + "}");
    foundation::ConsoleCapture console;
    ListSketchRefactor::shared().loadFilters();
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"first", "after"}));
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{
                  decodeErrorLine,
                  R"(VintageFilters.json: record "y", template_image_name: missing)",
                  decodeErrorLine,
                  "LookupPencil.json: the top level must be an object, found a list",
              }));
}

// Invalid UTF-8 yields one console line naming the file.
TEST(ListSketchRefactorTest, AFileThatIsNotTextIsReportedAndSkipped) {
    FixtureBundle bundle;
    const std::uint8_t notUtf8[] = {'{', '"', 0xff, 0xfe, '"', ':', '1', '}'};
    bundle.writeFile("SketchFilters.json", foundation::Data(notUtf8, sizeof notUtf8));
    bundle.writeText("Colorful.json", "{" + record("x", 1, "after") + "}");
    foundation::ConsoleCapture console;
    ListSketchRefactor::shared().loadFilters();
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"after"}));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines().front().find("SketchFilters.json"), std::string::npos);
}

// Reloading replaces the list with new objects. The held pointer keeps the old object alive with
// its blend, while the new one starts without a blend.
TEST(ListSketchRefactorTest, ReloadingMakesNewInstancesAndLeavesOldOnesAlone) {
    FixtureBundle bundle;
    bundle.writeText("SketchFilters.json", "{" + record("x", 1, "only") + "}");
    ListSketchRefactor::shared().loadFilters();
    const auto first = ListSketchRefactor::shared().filters->front();
    first->operationBlend = std::make_shared<filters::DissolveBlend>();
    ListSketchRefactor::shared().loadFilters();
    const auto second = ListSketchRefactor::shared().filters->front();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->operationBlend);
    EXPECT_FALSE(second->operationBlend);
}

} // namespace
