/*
 * Tests the tour scripts that the shell reads and runs. parseTour turns text into steps, each with
 * a kind, a source line, a target, a number and a text, and refuses a wrong line with the file
 * name and line number. runTourFile launches the shell test app, performs the steps in order, and
 * writes screenshots and an index.html into the out folder. A target is written as a quoted or
 * bare title, as #identifier for an accessibility identifier, or as @name for an outlet. The run
 * tests check what is left on disk, the console lines and the scene events that the test app
 * records.
 */
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"
#include "shell/TourRun.h"
#include "shell/TourScript.h"
#include "tests/shell/ShellTestApp.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using Kind = TourStep::Kind;

TEST(TourScriptTest, ReadsEveryStepWithItsLine) {
    const auto tour = shell::parseTour("# the main road\n"
                                       "\n"
                                       "tap \"Open editor\"   # by title\n"
                                       "tap #openEditor\n"
                                       "long-press @strengthSlider 1.5\n"
                                       "drag #strength to 0.25\n"
                                       "pinch #photo 2\n"
                                       "swipe #pages left\n"
                                       "pick-file chelsea.png\n"
                                       "choose \"From Library\"\n"
                                       "back\n"
                                       "wait 1.5\n"
                                       "screenshot 01-home\n"
                                       "expect-screen FilterImageVC\n"
                                       "expect-text \"Save Failed\"\n"
                                       "expect-items @collectionView 2\n"
                                       "expect-shown #adsdk.badge\n",
                                       "road.tour");
    ASSERT_TRUE(tour) << tour.error().message;
    const auto& steps = tour.value().steps;
    ASSERT_EQ(steps.size(), 15u);
    const struct {
        Kind kind;
        int line;
        TourTarget::Kind targetKind;
        std::string targetName;
        double number;
        std::string text;
    } expected[] = {
        {Kind::tap, 3, TourTarget::Kind::title, "Open editor", 0, ""},
        {Kind::tap, 4, TourTarget::Kind::accessibilityIdentifier, "openEditor", 0, ""},
        {Kind::longPress, 5, TourTarget::Kind::outlet, "strengthSlider", 1.5, ""},
        {Kind::drag, 6, TourTarget::Kind::accessibilityIdentifier, "strength", 0.25, ""},
        {Kind::pinch, 7, TourTarget::Kind::accessibilityIdentifier, "photo", 2, ""},
        {Kind::swipe, 8, TourTarget::Kind::accessibilityIdentifier, "pages", 0, "left"},
        {Kind::pickFile, 9, TourTarget::Kind::title, "", 0, "chelsea.png"},
        {Kind::choose, 10, TourTarget::Kind::title, "", 0, "From Library"},
        {Kind::back, 11, TourTarget::Kind::title, "", 0, ""},
        {Kind::wait, 12, TourTarget::Kind::title, "", 1.5, ""},
        {Kind::screenshot, 13, TourTarget::Kind::title, "", 0, "01-home"},
        {Kind::expectScreen, 14, TourTarget::Kind::title, "", 0, "FilterImageVC"},
        {Kind::expectText, 15, TourTarget::Kind::title, "", 0, "Save Failed"},
        {Kind::expectItems, 16, TourTarget::Kind::outlet, "collectionView", 2, ""},
        {Kind::expectShown, 17, TourTarget::Kind::accessibilityIdentifier, "adsdk.badge", 0, ""},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].source);
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].line, expected[i].line);
        EXPECT_EQ(steps[i].target.kind, expected[i].targetKind);
        EXPECT_EQ(steps[i].target.name, expected[i].targetName);
        EXPECT_EQ(steps[i].number, expected[i].number);
        EXPECT_EQ(steps[i].text, expected[i].text);
    }
    EXPECT_EQ(steps[0].source, "tap \"Open editor\"");
}

TEST(TourScriptTest, ALongPressHoldsForAMomentUnlessTold) {
    const auto tour = shell::parseTour("long-press \"Photo\"", "t");
    ASSERT_TRUE(tour);
    // With no seconds given, a long press holds for 0.8.
    EXPECT_EQ(tour.value().steps[0].number, 0.8);
}

TEST(TourScriptTest, ASwipeWithoutATargetCrossesTheScreen) {
    const auto tour = shell::parseTour("swipe left", "t");
    ASSERT_TRUE(tour) << tour.error().message;
    // Given only a direction, the swipe's target name is left empty.
    EXPECT_TRUE(tour.value().steps[0].target.name.empty());
    EXPECT_EQ(tour.value().steps[0].text, "left");
}

TEST(TourScriptTest, ATapOnAStripNamesTheItem) {
    const auto tour = shell::parseTour("tap-item @collectionView 3", "t");
    ASSERT_TRUE(tour) << tour.error().message;
    EXPECT_EQ(tour.value().steps[0].kind, Kind::tapItem);
    EXPECT_EQ(tour.value().steps[0].target.name, "collectionView");
    // The item number goes into the step's number field.
    EXPECT_EQ(tour.value().steps[0].number, 3);
}

TEST(TourScriptTest, AWrongLineIsNamedWithItsNumber) {
    const struct {
        const char* label;
        const char* text;
        const char* error;
    } cases[] = {
        {"unknown step", "tap \"A\"\ntapp \"B\"", "t.tour:2: unknown step \"tapp\""},
        {"quoted step name", "\"tap\" x", "t.tour:1: unknown step \"tap\""},
        {"open quote", "tap \"Open", "t.tour:1: a quote is not closed"},
        {"tap without target", "tap", "t.tour:1: tap wants one target (tap TARGET)"},
        {"two targets", "tap a b", "t.tour:1: tap wants one target (tap TARGET)"},
        {"drag without to", "drag #s 0.5",
         "t.tour:1: drag wants a target, \"to\" and a value (drag TARGET to VALUE)"},
        {"drag to a word", "drag #s to half",
         "t.tour:1: drag \"half\" is not a number (drag TARGET to VALUE)"},
        {"pinch by zero", "pinch #p 0",
         "t.tour:1: pinch \"0\" is not a positive number (pinch TARGET SCALE)"},
        {"swipe sideways", "swipe #p sideways",
         "t.tour:1: swipe \"sideways\" is not left, right, up or down "
         "(swipe [TARGET] left|right|up|down)"},
        {"swipe without direction", "swipe",
         "t.tour:1: swipe wants a direction, and may take a target first "
         "(swipe [TARGET] left|right|up|down)"},
        {"negative wait", "wait -1", "t.tour:1: wait wants a number of seconds (wait SECONDS)"},
        {"wait for ever", "wait inf", "t.tour:1: wait wants a number of seconds (wait SECONDS)"},
        {"back with words", "back now", "t.tour:1: back takes nothing more (back)"},
        {"screenshot two names", "\n\nscreenshot a b",
         "t.tour:3: screenshot wants one word (quote it when it has spaces) (screenshot NAME)"},
        {"item by name", "tap-item @collectionView first",
         "t.tour:1: tap-item \"first\" is not an item number (tap-item TARGET N)"},
        {"half an item", "tap-item @collectionView 1.5",
         "t.tour:1: tap-item \"1.5\" is not an item number (tap-item TARGET N)"},
        {"long press for no time", "long-press #a 0",
         "t.tour:1: long-press \"0\" is not a number of seconds (long-press TARGET [SECONDS])"},
    };
    for (const auto& c : cases) {
        const auto tour = shell::parseTour(c.text, "t.tour");
        ASSERT_FALSE(tour) << c.label;
        EXPECT_EQ(tour.error().message, c.error) << c.label;
        EXPECT_EQ(tour.error().kind, foundation::ErrorKind::invalidInput) << c.label;
    }
}

TEST(TourScriptTest, AHashInsideAWordOrQuotesIsNoComment) {
    // A # starts a comment only as a word of its own outside quotes. "#save#" is the identifier
    // "save#", and a # inside quotes is text. A # or @ before a quoted name lets that name contain
    // spaces.
    const auto tour = shell::parseTour(
        "tap #save# \nexpect-text \"No # here\" # but here\ntap #\"About us\"\ntap @\"a b\"", "t");
    ASSERT_TRUE(tour) << tour.error().message;
    EXPECT_EQ(tour.value().steps[0].target.name, "save#");
    EXPECT_EQ(tour.value().steps[1].text, "No # here");
    EXPECT_EQ(tour.value().steps[2].target.kind, TourTarget::Kind::accessibilityIdentifier);
    EXPECT_EQ(tour.value().steps[2].target.name, "About us");
    EXPECT_EQ(tour.value().steps[3].target.kind, TourTarget::Kind::outlet);
    EXPECT_EQ(tour.value().steps[3].target.name, "a b");
}

// Runs a tour file over the test app into a folder of the test's own.
class TourRunTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }

    // Steps meant to fail wait only briefly for the other queues.
    int run(const std::string& text, double realTimeout = 10) {
        EXPECT_TRUE(
            foundation::writeAtomically(folder / "test.tour", foundation::Data::fromString(text)));
        // The samples come from the source tree, and launchTestApp is handed over as the function
        // that starts the application.
        return shell::runTourFile(
            {folder / "test.tour", testsupport::sourceDirectory() / "samples", out, realTimeout},
            shelltest::launchTestApp);
    }
    std::string index() const {
        auto page = foundation::readFile(out / "index.html");
        // An empty string when index.html is missing makes every later find return npos.
        return page ? std::string(page.value().asStringView()) : "";
    }

    const std::filesystem::path folder =
        foundation::homeDirectory() / testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path out = folder / "out";
    // Constructed with the fixture, so console lines are captured for the whole test.
    foundation::ConsoleCapture console;
};

TEST_F(TourRunTest, WalksTheAppAndLeavesAScreenshotPerStepWithAnIndex) {
    // The tour covers each kind of step against the test app. It taps by identifier and by bare
    // title, drags the slider and checks the label's text. It answers the alert with "choose No"
    // and picks chelsea.png from the samples folder.
    ASSERT_EQ(run("expect-screen Home\n"
                  "screenshot 01-home\n"
                  "tap #openEditor\n"
                  "expect-screen Editor\n"
                  "expect-shown #strength\n"
                  "drag #strength to 0.8\n"
                  "expect-text \"Strength 0.80\"\n"
                  "screenshot 02-editor\n"
                  "back\n"
                  "expect-screen Home\n"
                  "tap Ask\n"
                  "choose No\n"
                  "expect-text \"Answered No\"\n"
                  "tap Pick\n"
                  "pick-file chelsea.png\n"
                  "expect-text \"Picked chelsea.png\"\n"
                  "wait 2\n"
                  "screenshot 03-answered\n"),
              0)
        << console.lines().back();
    for (const char* name : {"01-home", "02-editor", "03-answered"}) {
        const auto shot = graphics::decodeImageFile(out / (std::string(name) + ".png"));
        ASSERT_TRUE(shot) << name;
        // The app's 390 by 844 screen rendered at scale 2 gives 780 by 1688 pixels.
        EXPECT_EQ(shot.value()->pixelSize().width, 780) << "at scale 2";
        EXPECT_EQ(shot.value()->pixelSize().height, 1688);
        EXPECT_NE(index().find(std::string("src=\"") + name + ".png\""), std::string::npos);
    }
    // In the index, each screenshot is listed with the steps that led to it, each in a code
    // element.
    EXPECT_NE(index().find("<code>drag #strength to 0.8</code>"), std::string::npos)
        << "each screenshot lists the steps that led to it";
    EXPECT_EQ(index().find("stopped"), std::string::npos);
    // The last scene event is "disconnect" because the run ends the application.
    EXPECT_EQ(shelltest::sceneEvents().back(), "disconnect") << "the run ends the application";
}

TEST_F(TourRunTest, AFailingStepStopsTheTourAndSaysWhere) {
    const struct {
        const char* label;
        const char* lastLine;
        std::string error;
    } cases[] = {
        {"absent title", "tap \"Nothing\"",
         "test.tour:3: tap \"Nothing\": nothing on screen is titled \"Nothing\""},
        {"absent identifier", "tap #nothing",
         "test.tour:3: tap #nothing: no view on screen has the accessibility identifier nothing"},
        {"covered", "tap Covered",
         "test.tour:3: tap Covered: \"Covered\" is covered by another view"},
        {"out of range", "drag #strength to 2",
         "test.tour:3: drag #strength to 2: 2 is outside the slider's range 0 to 1"},
        {"wrong screen", "expect-screen Home",
         "test.tour:3: expect-screen Home: the screen Home is not shown (shown: Editor, Root)"},
        {"no alert", "choose Yes", "test.tour:3: choose Yes: no alert or sheet is shown"},
        {"not a strip", "tap-item #strength 0",
         "test.tour:3: tap-item #strength 0: #strength is not a collection view"},
        {"counting a slider", "expect-items #strength 1",
         "test.tour:3: expect-items #strength 1: #strength is not a collection view"},
        {"never shown", "expect-shown #nothing",
         "test.tour:3: expect-shown #nothing: no view on screen has the accessibility "
         "identifier nothing"},
        {"no picker", "pick-file chelsea.png",
         "test.tour:3: pick-file chelsea.png: no image picker is shown"},
        {"missing file", "pick-file absent.png",
         "test.tour:3: pick-file absent.png: there is no file " +
             (testsupport::sourceDirectory() / "samples" / "absent.png").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(run(std::string("screenshot before\ntap #openEditor\n") + c.lastLine + "\n" +
                          "screenshot never\n",
                      0.5),
                  1);
        // The message is expected on the next-to-last console line, prefixed with "tour: ".
        EXPECT_EQ(console.lines().at(console.lines().size() - 2), "tour: " + c.error);
        EXPECT_TRUE(std::filesystem::exists(out / "before.png"));
        EXPECT_FALSE(std::filesystem::exists(out / "never.png"));
        EXPECT_NE(index().find("The tour stopped"), std::string::npos);
    }
}

TEST_F(TourRunTest, ATourThatDoesNotParseStartsNothing) {
    shelltest::sceneEvents().clear();
    EXPECT_EQ(run("screenshot a\nfly away\n"), 1);
    EXPECT_EQ(console.lines().back(), "tour: test.tour:2: unknown step \"fly\"");
    EXPECT_TRUE(shelltest::sceneEvents().empty());
    EXPECT_FALSE(std::filesystem::exists(out / "a.png"));
}

} // namespace
