// Quitting while blocks of the global queues are still at work: the exit waits for
// the running blocks, starts no other, and lets none run once the static objects
// are being destroyed. The crash it guards against showed in some runs only, so
// the program quits several times.
#include "tests/support/ScopedHome.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct QuitResult {
    int exitStatus = -1;
    std::string report;
};

QuitResult quitDuringWork(const std::filesystem::path& home) {
    const std::string command =
        std::string("'") + DISPATCH_QUIT_DURING_WORK + "' '" + home.string() + "' 2>/dev/null";
    QuitResult result;
    FILE* output = ::popen(command.c_str(), "r");
    if (!output)
        return result;
    char line[256];
    while (std::fgets(line, sizeof line, output))
        result.report += line;
    const int status = ::pclose(output);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST(QuitDuringWork, RunningBlocksFinishBeforeStaticsGoAndNoneStartsAfter) {
    for (int run = 1; run <= 5; ++run) {
        foundation::testing::ScopedHome home;
        const QuitResult result = quitDuringWork(home.folder());
        EXPECT_EQ(result.exitStatus, 0) << "run " << run << ": " << result.report;
        // The program quit while pictures were still waiting or being shrunk.
        EXPECT_NE(result.report.find(" of 40 pictures finished at quit"), std::string::npos)
            << "run " << run << ": " << result.report;
        EXPECT_EQ(result.report.find("40 of 40"), std::string::npos) << "run " << run;
    }
}

} // namespace
