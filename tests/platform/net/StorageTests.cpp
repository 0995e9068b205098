// The object-storage client on both kinds of bucket, and the connectivity monitor.
#include "platform/backend/BackendCore.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/net/NetworkMonitor.h"
#include "platform/net/Storage.h"
#include "tests/platform/net/LoopbackServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

using foundation::ErrorKind;
using foundation::Url;
using net::Storage;
using net::StorageTaskSnapshot;
using net::StorageTaskStatus;

// Reads the whole file in binary mode, so the bytes come back exactly as written and can be
// compared with the object.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StorageTest : public ::testing::Test {
protected:
    // Serves the same object in two ways: as a file under folder/bucket/styles for folder buckets,
    // and as an HTTP route under /root. Both bucket kinds therefore answer the same path,
    // "styles/a b.mlmodel".
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder / "bucket" / "styles");
        std::ofstream(folder / "bucket" / "styles" / "a b.mlmodel") << object;
        server.server.Get("/root/styles/a b.mlmodel",
                          [this](const httplib::Request&, httplib::Response& r) {
                              r.set_content(object, "application/octet-stream");
                          });
        // Called after the route is added, as the loopback server requires.
        server.start();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Starts the download and pumps the main queue until it ends.
    StorageTaskSnapshot download(const std::shared_ptr<Storage>& storage, const std::string& path,
                                 const std::filesystem::path& file,
                                 std::uint64_t maxSize = 1 << 20) {
        // Filled by whichever of the success or failure observers fires. Progress snapshots pile
        // up in the fixture's progress member instead, so a test can inspect them after the call.
        std::optional<StorageTaskSnapshot> end;
        auto task = storage->reference().child(path).write(Url::fileURL(file), maxSize);
        task->observe(StorageTaskStatus::progress,
                      [this](const StorageTaskSnapshot& s) { progress.push_back(s); });
        task->observe(StorageTaskStatus::success, [&](const StorageTaskSnapshot& s) { end = s; });
        task->observe(StorageTaskStatus::failure, [&](const StorageTaskSnapshot& s) { end = s; });
        // Pumps the main run loop until an end arrives or the limit of 15 runs out. If it runs
        // out, the EXPECT fails and an empty snapshot is returned, which fails the caller's status
        // check.
        EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return end.has_value(); }, 15));
        return end.value_or(StorageTaskSnapshot{});
    }

    // 600 × 1024 = 614,400 bytes. That is below the default limit of 1 << 20 = 1,048,576, but
    // above the 100,000 used by the over-limit test, so one object serves both tests.
    const std::string object = std::string(600 * 1024, 'o');
    std::filesystem::path folder;
    nettest::LoopbackServer server;
    std::vector<StorageTaskSnapshot> progress;
};

// The root's path is empty. Leading, doubled and trailing slashes are dropped when parts are
// joined, so "styles//x/" becomes "styles/x".
TEST_F(StorageTest, ChildPathsJoinWithSlashes) {
    const auto root = Storage::forBucket(std::nullopt)->reference();
    EXPECT_EQ(root.fullPath(), "");
    EXPECT_EQ(root.child("styles").child("/a.mlmodel").fullPath(), "styles/a.mlmodel");
    EXPECT_EQ(root.child("styles//x/").fullPath(), "styles/x");
}

TEST_F(StorageTest, CopiesFromAFolderBucketInParts) {
    const auto storage = Storage::forBucket(Url::fileURL(folder / "bucket"));
    const auto end = download(storage, "styles/a b.mlmodel", folder / "copy");
    ASSERT_EQ(end.status, StorageTaskStatus::success) << end.error->message;
    EXPECT_EQ(end.completedBytes, object.size());
    EXPECT_TRUE(contents(folder / "copy") == object);
    // At least two progress reports for 614,400 bytes show that the copy goes in parts, and the
    // last one must know the full size.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.back().totalBytes, object.size());
}

TEST_F(StorageTest, FetchesFromAnHttpBucketWithTheNameEncoded) {
    const auto storage = Storage::forBucket(Url::parse(server.url("/root")));
    const auto end = download(storage, "styles/a b.mlmodel", folder / "copy");
    ASSERT_EQ(end.status, StorageTaskStatus::success) << end.error->message;
    EXPECT_TRUE(contents(folder / "copy") == object);
    EXPECT_FALSE(progress.empty());
}

// One row of the missing-object test: name becomes the suffix of the test's name, and http picks
// the server bucket instead of the folder bucket.
struct MissingObject {
    const char* name;
    bool http;
};

// Lets gtest print a row by its name rather than as raw bytes.
void PrintTo(const MissingObject& row, std::ostream* os) {
    *os << row.name;
}

class StorageMissingObject : public StorageTest,
                             public ::testing::WithParamInterface<MissingObject> {};

TEST_P(StorageMissingObject, FailsAndLeavesNoFile) {
    const auto bucket =
        GetParam().http ? Url::parse(server.url("/root")).value() : Url::fileURL(folder / "bucket");
    const auto end = download(Storage::forBucket(bucket), "styles/none.mlmodel", folder / "copy");
    ASSERT_EQ(end.status, StorageTaskStatus::failure);
    ASSERT_TRUE(end.error.has_value());
    // A failed download must not leave even part of a file at the target.
    EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
}

INSTANTIATE_TEST_SUITE_P(Buckets, StorageMissingObject,
                         ::testing::Values(MissingObject{"Folder", false},
                                           MissingObject{"Http", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs both bucket kinds in one test. The 614,400-byte object is over the 100,000-byte limit, so
// each must end in tooLarge and leave no file. The streamed text tells which kind failed.
TEST_F(StorageTest, AnObjectOverTheLimitIsStoppedAndLeavesNoFile) {
    for (const bool http : {false, true}) {
        const auto bucket =
            http ? Url::parse(server.url("/root")).value() : Url::fileURL(folder / "bucket");
        const auto end =
            download(Storage::forBucket(bucket), "styles/a b.mlmodel", folder / "copy", 100'000);
        ASSERT_EQ(end.status, StorageTaskStatus::failure) << (http ? "http" : "folder");
        EXPECT_EQ(end.error->kind, ErrorKind::tooLarge) << end.error->message;
        EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
    }
}

// A server that never stops sending, without announcing a length.
TEST_F(StorageTest, AnEndlessBodyIsStoppedAtTheLimit) {
    // A second server, separate from the fixture's. It is destroyed at the end of this test, and
    // its destructor stops it.
    nettest::LoopbackServer endless;
    endless.server.Get("/root/endless.mlmodel", [](const httplib::Request&, httplib::Response& r) {
        // The provider never calls sink.done and keeps returning the result of the write, so the
        // body goes on 64 KiB at a time until a write fails. The limit of 1 << 20 is sixteen such
        // chunks, and with no length announced the client can only find out by counting.
        r.set_chunked_content_provider("application/octet-stream",
                                       [](size_t, httplib::DataSink& sink) {
                                           const std::string chunk(64 * 1024, 'e');
                                           return sink.write(chunk.data(), chunk.size());
                                       });
    });
    endless.start();
    const auto end = download(Storage::forBucket(Url::parse(endless.url("/root"))),
                              "endless.mlmodel", folder / "copy", 1 << 20);
    ASSERT_EQ(end.status, StorageTaskStatus::failure);
    EXPECT_EQ(end.error->kind, ErrorKind::tooLarge) << end.error->message;
    EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
}

TEST_F(StorageTest, WithoutABucketEveryDownloadFails) {
    // With no bucket, the failure message must name the missing bucket.
    const auto end = download(Storage::forBucket(std::nullopt), "a.mlmodel", folder / "copy");
    ASSERT_EQ(end.status, StorageTaskStatus::failure);
    EXPECT_NE(end.error->message.find("no storage bucket"), std::string::npos);
}

TEST_F(StorageTest, CancelEndsWithACancelledFailure) {
    const auto storage = Storage::forBucket(Url::fileURL(folder / "bucket"));
    std::optional<StorageTaskSnapshot> end;
    auto task =
        storage->reference().child("styles/a b.mlmodel").write(Url::fileURL(folder / "c"), 1 << 20);
    // Cancelled before any observer is attached. The failure must still reach the observer added
    // afterwards.
    task->cancel();
    task->observe(StorageTaskStatus::failure, [&](const StorageTaskSnapshot& s) { end = s; });
    task->observe(StorageTaskStatus::success, [&](const StorageTaskSnapshot& s) { end = s; });
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return end.has_value(); }));
    ASSERT_EQ(end->status, StorageTaskStatus::failure);
    EXPECT_EQ(end->error->kind, ErrorKind::cancelled);
    // The target "c" must never be created.
    EXPECT_FALSE(std::filesystem::exists(folder / "c"));
}

// An observer added after the task has ended is expected to hear the end that actually happened,
// and only that one.
TEST_F(StorageTest, AnObserverAddedAfterTheEndStillHearsIt) {
    const auto storage = Storage::forBucket(Url::fileURL(folder / "bucket"));
    auto task =
        storage->reference().child("styles/a b.mlmodel").write(Url::fileURL(folder / "c"), 1 << 20);
    bool ended = false;
    task->observe(StorageTaskStatus::success, [&](const StorageTaskSnapshot&) { ended = true; });
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return ended; }));
    int late = 0;
    task->observe(StorageTaskStatus::success, [&](const StorageTaskSnapshot&) { ++late; });
    task->observe(StorageTaskStatus::failure, [&](const StorageTaskSnapshot&) { late += 10; });
    dispatch::RunLoop::main().runUntilIdle();
    // Success observers add 1 and failure observers add 10, so 1 means the late success observer
    // fired once and the failure observer never did.
    EXPECT_EQ(late, 1);
}

class NetworkMonitorTest : public ::testing::Test {
protected:
    // Clears the test answer and resets the backend, so neither leaks into the next test.
    void TearDown() override {
        net::NetworkMonitor::setAnswerForTesting(std::nullopt);
        backend::BackendCore::resetForTesting();
    }
};

// After configure(), the options hold a file-URL bucket, as the ASSERT checks, and a monitor made
// then reports wifi.
TEST_F(NetworkMonitorTest, ALocalBucketCountsAsAConnection) {
    backend::BackendCore::resetForTesting();
    backend::BackendCore::configure();
    ASSERT_TRUE(backend::BackendCore::options()->storageBucket->isFileURL());
    const auto monitor = net::NetworkMonitor::forInternetConnection();
    ASSERT_TRUE(monitor.ok());
    EXPECT_EQ(monitor.value()->currentConnection(), net::NetworkConnection::wifi);
}

// The answer {false, none} gives a monitor that reports none, while {true, {}} makes creating the
// monitor fail.
TEST_F(NetworkMonitorTest, TestsDecideTheAnswer) {
    net::NetworkMonitor::setAnswerForTesting(
        net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::none});
    EXPECT_EQ(net::NetworkMonitor::forInternetConnection().value()->currentConnection(),
              net::NetworkConnection::none);
    net::NetworkMonitor::setAnswerForTesting(net::NetworkMonitor::TestAnswer{true, {}});
    EXPECT_FALSE(net::NetworkMonitor::forInternetConnection().ok());
}

// With no configured bucket, the result depends on the machine's interfaces, so either wifi or
// none is accepted.
TEST_F(NetworkMonitorTest, WithoutALocalBucketTheInterfacesDecide) {
    backend::BackendCore::resetForTesting();
    const auto monitor = net::NetworkMonitor::forInternetConnection();
    ASSERT_TRUE(monitor.ok());
    const auto connection = monitor.value()->currentConnection();
    EXPECT_TRUE(connection == net::NetworkConnection::wifi ||
                connection == net::NetworkConnection::none);
}

} // namespace
