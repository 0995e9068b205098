#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageEncoder.h"
#include "shell/CommandLine.h"
#include "shell/DemoRun.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, ParsesOrExplains) {
    const struct {
        std::vector<std::string> arguments;
        const char* error; // nullptr: parses
    } cases[] = {
        {{"--script", "demo", "--samples", "s", "--out", "o"}, nullptr},
        {{"--home", "h", "--script", "demo", "--samples", "s", "--out", "o"}, nullptr},
        {{}, "no --script given"},
        {{"--script", "tour", "--samples", "s", "--out", "o"}, "unknown script tour"},
        {{"--script", "demo", "--samples", "s"}, "--samples and --out are required"},
        {{"--script", "demo", "--out"}, "missing value after --out"},
        {{"--verbose", "yes"}, "unknown argument --verbose"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.arguments);
        if (c.error) {
            EXPECT_FALSE(parsed.commandLine);
            EXPECT_EQ(parsed.error, c.error);
        } else {
            ASSERT_TRUE(parsed.commandLine) << parsed.error;
            EXPECT_EQ(parsed.commandLine->samplesFolder, "s");
            EXPECT_EQ(parsed.commandLine->outputFolder, "o");
        }
    }
}

TEST(DemoRunTest, BrokenPhotographsFailTheRunWithoutStoppingIt) {
    const auto samples = foundation::homeDirectory() / "demo-samples";
    const auto output = foundation::homeDirectory() / "demo-out";
    std::filesystem::create_directories(samples);
    auto bitmap = graphics::Bitmap::make(40, 30, graphics::AlphaInfo::noneSkipFirst);
    const auto photo = graphics::encodeJpeg(*graphics::Image::make(bitmap), 0.9);
    ASSERT_TRUE(foundation::writeAtomically(samples / "a-good.jpg", photo.value()));
    ASSERT_TRUE(foundation::writeAtomically(samples / "b-broken.png",
                                            foundation::Data::fromString("PNG?")));

    foundation::ConsoleCapture console;
    EXPECT_EQ(runDemo(samples, output), 1);
    EXPECT_TRUE(std::filesystem::exists(output / "a-good-received.png"));
    EXPECT_TRUE(std::filesystem::exists(output / "a-good-working.png"));
    EXPECT_EQ(console.lines().back(), "demo: 1 of 2 photographs done");
}

TEST(DemoRunTest, EmptyFolderIsAnError) {
    foundation::ConsoleCapture console;
    EXPECT_EQ(runDemo(foundation::homeDirectory() / "missing", foundation::homeDirectory() / "o"),
              1);
    EXPECT_EQ(console.lines().back().rfind("demo: no photographs in", 0), 0u);
}

} // namespace
