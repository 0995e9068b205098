/*
 * Tests consolePrint and ConsoleCapture. Captures nest, and each one sees every line printed while
 * it lives, including lines that inner captures also see. Each line is appended to
 * Logs/console.log under the home folder, and a log that cannot be written doesn't stop printing.
 * Lines printed from concurrent threads arrive whole and in each thread's own order.
 */
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "tests/support/ScopedHome.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace foundation {
namespace {

TEST(ConsoleTest, CaptureSeesLinesInOrderWhileItLives) {
    ConsoleCapture whole;
    consolePrint("before");
    std::vector<std::string> middle;
    {
        ConsoleCapture capture;
        consolePrint("first");
        {
            ConsoleCapture inner;
            consolePrint("second");
            EXPECT_EQ(inner.lines(), std::vector<std::string>{"second"});
        }
        // An empty line is still a line and is captured as one.
        consolePrint("");
        middle = capture.lines();
    }
    consolePrint("after");
    // The outer capture also got "second", so an inner capture does not take lines away from the
    // captures around it.
    EXPECT_EQ(middle, (std::vector<std::string>{"first", "second", ""}));
    EXPECT_EQ(whole.lines(), (std::vector<std::string>{"before", "first", "second", "", "after"}));
}

TEST(ConsoleTest, LinesAreAppendedToTheLog) {
    testing::ScopedHome home;
    ConsoleCapture capture;
    consolePrint("** Directory not Exist");
    consolePrint("second line");
    const auto log = readFile(home.folder() / "Logs" / "console.log");
    ASSERT_TRUE(log.ok()) << log.error().message;
    EXPECT_EQ(log.value().asStringView(), "** Directory not Exist\nsecond line\n");
}

TEST(ConsoleTest, UnwritableLogIsIgnored) {
    testing::ScopedHome home;
    // A plain file named Logs keeps the log folder from being created.
    std::ofstream(home.folder() / "Logs") << "a file where the folder should be";
    ConsoleCapture capture;
    consolePrint("still printed");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"still printed"});
}

TEST(ConsoleTest, LinesFromManyThreadsStayWhole) {
    constexpr int threadCount = 4;
    constexpr int linesPerThread = 200;
    ConsoleCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i)
                consolePrint("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& thread : threads)
        thread.join();

    const auto lines = capture.lines();
    // Exactly 800 lines (4 threads times 200), so none were lost or merged.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threadCount * linesPerThread));
    // Each thread's own lines keep their order.
    std::vector<int> next(threadCount, 0);
    for (const auto& line : lines) {
        int t = -1, i = -1;
        // A line mixed from two prints would fail to parse into both numbers.
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        EXPECT_EQ(i, next[t]++);
    }
}

} // namespace
} // namespace foundation
