// Partial downloads: named after their target and their process, and removed only
// when the process that made them is gone.
#include "platform/net/PartialDownloads.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// Above the largest process number Linux hands out (2^22).
constexpr const char* deadProcess = "4194305";

// Gives each test its own empty folder under the system temporary directory and removes it with
// all its contents afterwards, so files from one test never reach another.
class PartialDownloads : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-partials-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX of the pattern in place, so on success the same
        // string names the new folder; the ASSERT stops the test before it can use a folder that
        // was never made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next line reads the folder.
    void make(const std::string& name) { std::ofstream(folder / name) << "part"; }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        // Sorted so that results never depend on the order in which the directory lists its
        // entries.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path folder;
};

// Expects the target's name, then ".download-", this process's number and the given number, each
// joined by a hyphen; with process 1234 and number 7 the result is "Muse.mlmodel.download-1234-7".
TEST_F(PartialDownloads, AreNamedAfterTheirTargetProcessAndNumber) {
    EXPECT_EQ(net::partialDownloadPath(folder / "Muse.mlmodel", 7),
              folder / ("Muse.mlmodel.download-" + std::to_string(::getpid()) + "-7"));
}

TEST_F(PartialDownloads, OnlyThoseOfProcessesThatAreGoneAreRemoved) {
    const std::string mine = net::partialDownloadPath(folder / "A.mlmodel", 1).filename();
    const std::string running = "B.mlmodel.download-1-3"; // init never goes
    const std::string stale = std::string("C.mlmodel.download-") + deadProcess + "-2";
    make(mine);
    make(running);
    make(stale);
    // Names that only look alike, and a person's own files.
    for (const std::string& other : std::vector<std::string>{
             "C.mlmodel", std::string("C.mlmodel.download-") + deadProcess,
             std::string("C.mlmodel.download-") + deadProcess + "-2x",
             std::string(".download-") + deadProcess + "-2", "notes.download-x-1", "photo.jpg"})
        make(other);
    // A directory whose name has the stale pattern must be kept as well, since exactly one entry
    // is expected to go.
    std::filesystem::create_directory(folder / (std::string("D.download-") + deadProcess + "-1"));

    // Ten entries were made: three downloads, six look-alikes and one directory. Only the stale
    // one goes, so one removal is reported and nine entries remain.
    EXPECT_EQ(net::removeStalePartialDownloads(folder), 1u);
    const auto left = names();
    EXPECT_EQ(std::count(left.begin(), left.end(), stale), 0);
    EXPECT_EQ(left.size(), 9u);
    EXPECT_EQ(std::count(left.begin(), left.end(), mine), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), running), 1);
}

// A folder that does not exist counts as holding nothing, rather than as an error.
TEST_F(PartialDownloads, AMissingFolderRemovesNothing) {
    EXPECT_EQ(net::removeStalePartialDownloads(folder / "absent"), 0u);
}

} // namespace
