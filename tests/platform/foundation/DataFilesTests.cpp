/*
 * Tests readFile and writeAtomically in a per-test folder under the home directory, named after
 * the running test and removed in TearDown. Writes must read back unchanged, must leave no
 * temporary file beside the target, and on failure must keep the earlier file whole. Reads must
 * name the file in their errors and honour a byte limit. They must refuse pipes, devices and
 * folders without blocking, and stop at the limit when a file delivers more than its reported
 * size.
 */
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace foundation {
namespace {

namespace fs = std::filesystem;

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the test, so each test gets its own folder.
        m_folder =
            homeDirectory() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Everything in the folder, so a test can see that no temporary file is left.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Sorted so comparisons don't depend on directory iteration order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

// Every seventh byte, starting at index 0, is zero, so a reader that stops at a zero byte would
// lose data. The other bytes are i truncated to 8 bits.
Data bytesWithZeros(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i);
    return Data(std::move(bytes));
}

TEST_F(DataFilesTest, WrittenBytesReadBackUnchanged) {
    // Sizes cover an empty file, a single byte, exactly 4096 bytes and a file far larger.
    for (const std::size_t size : {0u, 1u, 4096u, 300000u}) {
        const auto path = m_folder / "file.bin";
        const auto data = bytesWithZeros(size);
        ASSERT_TRUE(writeAtomically(path, data).ok());
        const auto read = readFile(path);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), data) << size;
    }
    // Only the target is left, so each write replaced the file and cleaned up its temporary.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"file.bin"});
}

TEST_F(DataFilesTest, ReadErrorsNameTheFile) {
    fs::create_directory(m_folder / "folder");
    for (const char* name : {"missing.bin", "folder"}) {
        const auto read = readFile(m_folder / name);
        ASSERT_FALSE(read.ok()) << name;
        EXPECT_NE(read.error().message.find(name), std::string::npos) << read.error().message;
    }
}

TEST_F(DataFilesTest, FileOverTheLimitIsRefused) {
    const auto path = m_folder / "big.bin";
    ASSERT_TRUE(writeAtomically(path, bytesWithZeros(1001)).ok());
    // The limit is inclusive: 1001 bytes fail with a limit of 1000 and pass with a limit of 1001.
    EXPECT_FALSE(readFile(path, 1000).ok());
    EXPECT_TRUE(readFile(path, 1001).ok());
}

TEST_F(DataFilesTest, OnlyRegularFilesAreReadAndNothingWaits) {
    // A pipe with no writer would block a plain open; a device never ends.
    ASSERT_EQ(::mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    fs::create_directory(m_folder / "folder");
    // Each path must fail as unsupported rather than block or read forever, and the message must
    // carry the full path.
    for (const fs::path& path : {m_folder / "pipe", fs::path("/dev/zero"), m_folder / "folder"}) {
        const auto read = readFile(path, 1 << 20);
        ASSERT_FALSE(read.ok()) << path;
        EXPECT_EQ(read.error().kind, ErrorKind::unsupported) << read.error().message;
        EXPECT_NE(read.error().message.find(path.string()), std::string::npos)
            << read.error().message;
    }
}

TEST_F(DataFilesTest, FileLongerThanItsSizeSaysIsCutAtTheLimit) {
    // /proc files claim a size of 0 and then deliver their content, like a file
    // still being written.
    const auto read = readFile("/proc/self/maps", 16);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, ErrorKind::tooLarge) << read.error().message;
    // With a large enough limit the same file reads fine, so the failure above came from the
    // limit.
    EXPECT_TRUE(readFile("/proc/self/maps", 1 << 24).ok());
}

TEST_F(DataFilesTest, UnwritableDestinationIsReportedAndLeavesNothing) {
    std::ofstream(m_folder / "plain-file") << "x";
    // One parent is a plain file and the other doesn't exist. Both writes must fail with a message
    // and leave nothing behind.
    for (const char* destination : {"plain-file/out.bin", "missing-folder/out.bin"}) {
        const auto result = writeAtomically(m_folder / destination, Data::fromString("new"));
        ASSERT_FALSE(result.ok()) << destination;
        EXPECT_FALSE(result.error().message.empty());
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"plain-file"});
}

// Lowers the file-size limit so writes fail the way they do on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ is ignored, so going over the limit makes the write fail with an error instead
        // of killing the test process.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Only the soft limit is lowered; the destructor restores the saved limits and handler.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int);
};

TEST_F(DataFilesTest, FailedWriteKeepsThePreviousFileWhole) {
    const auto path = m_folder / "settings.json";
    ASSERT_TRUE(writeAtomically(path, Data::fromString("previous")).ok());
    Result<void> result;
    {
        FileSizeLimit limit(1024);
        // 64 KiB against a 1024-byte limit, so the write fails partway.
        result = writeAtomically(path, bytesWithZeros(64 * 1024));
    }
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("settings.json"), std::string::npos);
    EXPECT_EQ(readFile(path).value(), Data::fromString("previous"));
    // No partial temporary remains after the failed write.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.json"});
}

} // namespace
} // namespace foundation
