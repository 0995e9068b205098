/*
 * Tests the command-line program from parsing through running. parseCommandLine is checked for
 * which lines it accepts, which request it yields and the message it gives when refusing.
 * checkFolders is checked for how it judges the home, samples, output and tour paths. runProgram
 * is checked for its exit status and for what it writes to its two streams. runDemo is checked for
 * the files and console lines it leaves from a samples folder. Tests that touch the disk work in a
 * folder named after the current test under the home directory.
 */
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "shell/CommandLine.h"
#include "shell/DemoRun.h"
#include "shell/Program.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// A null error marks a line that must parse. The cases show the rules. A demo script needs both
// --samples and --out, while any other script needs only --out. --samples or --out without
// --script is refused. Any unknown option is refused, including a single-dash one. A bare word is
// refused even after a valid option.
TEST(CommandLineTest, ParsesOrExplains) {
    const struct {
        std::vector<std::string> arguments;
        const char* error; // nullptr: parses
    } cases[] = {
        {{"--script", "demo", "--samples", "s", "--out", "o"}, nullptr},
        {{"--home", "h", "--script", "demo", "--samples", "s", "--out", "o"}, nullptr},
        {{"--script", "road.tour", "--out", "o"}, nullptr},
        {{"--script", "road.tour", "--samples", "s"}, "--out is required"},
        {{"--samples", "s"}, "--samples and --out go with --script"},
        {{"--script", "demo", "--samples", "s"}, "--samples and --out are required"},
        {{"--script", "demo", "--out"}, "missing value after --out"},
        {{"--verbose", "yes"}, "unknown option --verbose"},
        {{"-v"}, "unknown option -v"},
        {{"--script", "demo", "-x", "--out", "o"}, "unknown option -x"},
        {{"photo.png"}, "unexpected argument photo.png (options come as --name VALUE)"},
        {{"--home", "h", "photo.png"},
         "unexpected argument photo.png (options come as --name VALUE)"},
    };
    for (const auto& c : cases) {
        const auto parsed = shell::parseCommandLine(c.arguments);
        if (c.error) {
            ASSERT_FALSE(parsed.ok());
            EXPECT_EQ(parsed.error().message, c.error);
            // Every refusal is reported as invalid input, whatever the message.
            EXPECT_EQ(parsed.error().kind, foundation::ErrorKind::invalidInput);
        } else {
            ASSERT_TRUE(parsed.ok()) << parsed.error().message;
            EXPECT_EQ(parsed.value().request, CommandLine::Request::run);
            // The script is at index 1, or at index 3 after "--home h". The || short-circuits, so
            // index 3 is read only when index 1 is not "demo", and every accepted case has at
            // least four arguments.
            EXPECT_EQ(parsed.value().isDemo(),
                      c.arguments[1] == "demo" || c.arguments[3] == "demo");
            EXPECT_EQ(parsed.value().outputFolder, "o");
        }
    }
}

// With no --script the request is the window, with or without --home.
TEST(CommandLineTest, WithoutAScriptTheWindowOpens) {
    for (const auto& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--home", "h"}}) {
        const auto parsed = shell::parseCommandLine(arguments);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed.value().request, CommandLine::Request::window);
    }
}

// The cases expect --help or -h to win over a script and over --version, in either order. The case
// {"--out", "--version"} shows that --version is not taken as the value of --out.
TEST(CommandLineTest, HelpAndVersionWinOverEverythingElse) {
    using Request = CommandLine::Request;
    const struct {
        std::vector<std::string> arguments;
        Request request;
    } cases[] = {
        {{"--help"}, Request::showUsage},
        {{"-h"}, Request::showUsage},
        {{"--script", "tour", "--help"}, Request::showUsage},
        {{"--version"}, Request::showVersion},
        {{"--out", "--version"}, Request::showVersion},
        {{"--version", "--help"}, Request::showUsage},
    };
    for (const auto& c : cases) {
        const auto parsed = shell::parseCommandLine(c.arguments);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed.value().request, c.request) << c.arguments.front();
    }
}

// Each test in folders of its own: one process may run them all in one home.
std::filesystem::path testFolder() {
    // This is called while each fixture is constructed, when the current test's info is already
    // set. Test names therefore separate the folders.
    return foundation::homeDirectory() /
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Before each test the samples folder exists and aFile is a plain file. absent is never created,
// so it stays missing.
class ShellFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(samples);
        ASSERT_TRUE(
            foundation::writeAtomically(aFile, foundation::Data::fromString("not a folder")));
    }

    // Builds a demo line directly, skipping the parser, so each folder can be varied on its own.
    CommandLine lineWith(std::optional<std::filesystem::path> home,
                         std::filesystem::path samplesFolder, std::filesystem::path out) const {
        CommandLine line;
        line.script = "demo";
        line.home = std::move(home);
        line.samplesFolder = std::move(samplesFolder);
        line.outputFolder = std::move(out);
        return line;
    }

    // A tour line carries the tour's path as its script and has no samples folder.
    CommandLine tourLine(std::filesystem::path tour, std::filesystem::path out) const {
        CommandLine line;
        line.script = tour.string();
        line.outputFolder = std::move(out);
        return line;
    }

    const std::filesystem::path root = testFolder();
    const std::filesystem::path samples = root / "samples";
    const std::filesystem::path aFile = root / "file.txt";
    const std::filesystem::path absent = root / "absent";
};

// The cases show that a missing home or output folder passes, because they can be made later, but
// a file in their place does not. The samples folder must already exist as a folder. A tour must
// exist and be a file.
TEST_F(ShellFoldersTest, NamesTheFolderThatCannotServe) {
    const struct {
        const char* label;
        CommandLine line;
        std::string error; // empty: the folders serve
    } cases[] = {
        {"all present", lineWith(root, samples, root / "out"), ""},
        {"home and output made later", lineWith(absent, samples, absent / "out"), ""},
        {"home is a file", lineWith(aFile, samples, root / "out"),
         "the home folder " + aFile.string() + " is a file, not a folder"},
        {"samples missing", lineWith(std::nullopt, absent, root / "out"),
         "the samples folder " + absent.string() + " is missing"},
        {"samples is a file", lineWith(std::nullopt, aFile, root / "out"),
         "the samples folder " + aFile.string() + " is a file, not a folder"},
        {"output is a file", lineWith(std::nullopt, samples, aFile),
         "the output folder " + aFile.string() + " is a file, not a folder"},
        {"tour is a folder", tourLine(samples, root / "out"),
         "the tour " + samples.string() + " is a folder, not a file"},
        {"tour missing", tourLine(absent, root / "out"),
         "the tour " + absent.string() + " is missing"},
    };
    for (const auto& c : cases) {
        const auto checked = shell::checkFolders(c.line);
        if (c.error.empty())
            EXPECT_TRUE(checked.ok()) << c.label << ": " << checked.error().message;
        else
            EXPECT_EQ(checked.ok() ? "" : checked.error().message, c.error) << c.label;
    }
}

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Both streams are captured so that a test can compare stdout and stderr separately with the
// status.
ProgramRun runWith(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = shell::runProgram(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(ProgramTest, HelpAndVersionPrintAndSucceed) {
    const auto help = runWith({"--help"});
    EXPECT_EQ(help.status, 0);
    // Usage goes to stdout, exactly as commandLineUsage, and nothing goes to stderr.
    EXPECT_EQ(help.out, commandLineUsage);
    EXPECT_EQ(help.err, "");
    const auto version = runWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "velmora 1.0\n");
}

TEST_F(ShellFoldersTest, ProgramRefusesBadLinesAndFoldersBeforeRunning) {
    // A line that does not parse exits with 2, and the message is followed by the usage. Folders
    // that cannot serve exit with 1 and print the message only.
    const auto badLine = runWith({"--script", "demo", "--out", "o"});
    EXPECT_EQ(badLine.status, 2);
    EXPECT_EQ(badLine.err,
              std::string("velmora: --samples and --out are required\n") + commandLineUsage);

    const auto missingTour =
        runWith({"--script", (absent / "road.tour").string(), "--out", (root / "out").string()});
    EXPECT_EQ(missingTour.status, 1);
    EXPECT_EQ(missingTour.err,
              "velmora: the tour " + (absent / "road.tour").string() + " is missing\n");
    // The output folder is not created when the run is refused before it starts.
    EXPECT_FALSE(std::filesystem::exists(root / "out"));

    const auto homeIsAFile = runWith({"--home", aFile.string(), "--script", "demo", "--samples",
                                      samples.string(), "--out", (root / "out").string()});
    EXPECT_EQ(homeIsAFile.status, 1);
    EXPECT_EQ(homeIsAFile.err,
              "velmora: the home folder " + aFile.string() + " is a file, not a folder\n");
    EXPECT_FALSE(std::filesystem::exists(root / "out"));

    const auto missingSamples = runWith(
        {"--script", "demo", "--samples", absent.string(), "--out", (root / "out").string()});
    EXPECT_EQ(missingSamples.status, 1);
    EXPECT_EQ(missingSamples.err,
              "velmora: the samples folder " + absent.string() + " is missing\n");
}

class DemoRunTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(samples); }

    // Only the size matters here; the bitmap is saved as a JPEG at quality 0.9.
    void writePhoto(const std::string& name, int width, int height) {
        auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
        const auto photo = graphics::encodeJpeg(*graphics::Image::make(bitmap), 0.9);
        ASSERT_TRUE(foundation::writeAtomically(samples / name, photo.value()));
    }

    const std::filesystem::path samples = testFolder() / "samples";
    const std::filesystem::path output = testFolder() / "out";
};

// The broken file has a .png name but holds only "PNG?". The run returns 1 and reports 1 of 2
// done, yet still writes the good photograph's received and working images and the contact sheet.
TEST_F(DemoRunTest, BrokenPhotographsFailTheRunWithoutStoppingIt) {
    writePhoto("a-good.jpg", 40, 30);
    ASSERT_TRUE(foundation::writeAtomically(samples / "b-broken.png",
                                            foundation::Data::fromString("PNG?")));

    foundation::ConsoleCapture console;
    EXPECT_EQ(shell::runDemo(samples, output), 1);
    EXPECT_TRUE(std::filesystem::exists(output / "a-good-received.png"));
    EXPECT_TRUE(std::filesystem::exists(output / "a-good-working.png"));
    EXPECT_TRUE(std::filesystem::exists(output / "contact-sheet.png"));
    EXPECT_EQ(console.lines().back(), "demo: 1 of 2 photographs done");
}

TEST_F(DemoRunTest, TheContactSheetShowsThePhotographsGivenAndSaysWhereItIs) {
    // Neither of the sample set's names, and of two shapes: each is a tile.
    writePhoto("portrait.jpg", 30, 60);
    writePhoto("wide.jpg", 90, 30);

    foundation::ConsoleCapture console;
    EXPECT_EQ(shell::runDemo(samples, output), 0);
    const auto sheetPath = output / "contact-sheet.png";
    const auto lines = console.lines();
    ASSERT_GE(lines.size(), 2u);
    // The closing lines are expected in this order: the "N of N filters drawn" progress line, then
    // the line naming the contact sheet's path, then the count of photographs.
    EXPECT_EQ(lines[lines.size() - 2],
              "demo: wrote the contact sheet of every filter to " + sheetPath.string());
    EXPECT_EQ(lines.back(), "demo: 2 of 2 photographs done");
    for (const auto& line : lines)
        EXPECT_EQ(line.find("contact sheet: contact sheet"), std::string::npos) << line;
    // The sheet is drawn in parallel and says how far it has come.
    const auto total = std::to_string(ListSketchRefactor::shared().filters->size());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3],
              "demo: contact sheet: " + total + " of " + total + " filters drawn");
    const auto started =
        std::find(lines.begin(), lines.end(),
                  std::string("demo: drawing the contact sheet of every filter on 2 photographs"));
    ASSERT_NE(started, lines.end());
    // The count runs from the start line to the end, so it includes the final "N of N" line. It
    // must fall between 5 and 11 lines.
    const auto steps = std::count_if(started, lines.end(), [](const std::string& line) {
        return line.starts_with("demo: contact sheet: ");
    });
    EXPECT_GE(steps, 5) << "progress about every tenth of the way";
    EXPECT_LE(steps, 11);

    const auto sheet = graphics::decodeImageFile(sheetPath);
    ASSERT_TRUE(sheet) << sheet.error().message;
    // Each cell holds a 130-wide tile (portrait) and a 780-wide one (wide), at 260 high.
    const double cellWidth = 12 + 130 + 12 + 780 + 12;
    EXPECT_EQ(sheet.value()->size().width, 3 * cellWidth);
}

TEST_F(DemoRunTest, AMissingFolderIsNamedAsMissing) {
    foundation::ConsoleCapture console;
    const auto missing = testFolder() / "missing";
    EXPECT_EQ(shell::runDemo(missing, output), 1);
    EXPECT_EQ(console.lines().back(),
              "demo: the samples folder " + missing.string() + " is missing");
    // A missing samples folder stops the run before the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(DemoRunTest, AnEmptyFolderHasNoPhotographs) {
    foundation::ConsoleCapture console;
    EXPECT_EQ(shell::runDemo(samples, output), 1);
    // An existing but empty samples folder also fails the run, with its own message.
    EXPECT_EQ(console.lines().back(), "demo: no photographs in " + samples.string());
}

} // namespace
