// The HTTP client against a loopback server: answers in memory and on disk, the
// failures a network gives (refused, error statuses, truncated, stalled, oversized,
// cancelled, a full disk), and that a failed download leaves no file behind.
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/LoopbackServer.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using foundation::ErrorKind;
using foundation::Result;
using net::HttpClient;
using net::HttpProgress;
using net::HttpRequest;
using net::HttpResponse;

// 64 KiB: above the 1000-byte body limit and above the 4096-byte file-size limit used below, so
// both tests fail partway through this body.
const std::string kModelBytes(64 * 1024, 'm');

// Each test gets the routes below, registered before the loopback server starts, and a fresh
// temporary folder for downloads.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        s.Get("/model", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kModelBytes, "application/octet-stream");
        });
        s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            // Echoes the request's Content-Type and body joined by "|", so a single string checks
            // both.
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "application/json");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("not here", "text/plain");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("server error", "text/plain");
        });
        // Announces 1000 bytes, sends 500 and hangs up.
        s.Get("/truncated", [](const httplib::Request&, httplib::Response& r) {
            // Announces 1000 bytes. The first call writes 500; the next call comes at offset 500
            // and returns false, which ends the response short of its length.
            r.set_content_provider(1000, "application/octet-stream",
                                   [](size_t offset, size_t, httplib::DataSink& sink) {
                                       if (offset > 0)
                                           return false;
                                       sink.write(std::string(500, 't').data(), 500);
                                       return true;
                                   });
        });
        // Sends a first part, then nothing until the test releases it.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/octet-stream",
                                           [this](size_t offset, httplib::DataSink& sink) {
                                               // Every call after the first blocks until the test
                                               // releases the server, so the client sees 100 bytes
                                               // and then silence.
                                               if (offset > 0) {
                                                   server.waitForRelease();
                                                   return false;
                                               }
                                               sink.write(std::string(100, 's').data(), 100);
                                               return true;
                                           });
        });
        // Keeps sending small parts, each well inside the stall time-out.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                    // After ten 64-byte parts, 640 bytes, the body ends. Each part waits 80 ms,
                    // under the 0.6 s stall time-out, while the whole body takes about 800 ms,
                    // more than 0.6 s. The test therefore passes only if the time-out counts
                    // silence and not total time.
                    if (offset >= 10 * 64) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(80));
                    sink.write(std::string(64, 'w').data(), 64);
                    return true;
                });
        });
        // Routes must all be registered before the server starts.
        server.start();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-http-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override {
        // Releases any handler still blocked in /stall before the folder is removed.
        server.release();
        std::filesystem::remove_all(folder);
    }

    // Starts the transfer and pumps the main queue until its completion arrives.
    Result<HttpResponse> perform(HttpRequest request,
                                 std::optional<std::filesystem::path> destination = {}) {
        // The completion stores its result in answer, a local that runUntil polls while pumping
        // the main run loop.
        std::optional<Result<HttpResponse>> answer;
        net::HttpHandlers handlers{
            .onProgress = [this](const HttpProgress& p) { progress.push_back(p); },
            .onCompletion =
                [&answer](Result<HttpResponse> result) {
                    // Completions must be delivered on the main thread, not the transfer's worker.
                    EXPECT_TRUE(dispatch::isMainThread());
                    answer.emplace(std::move(result));
                }};
        // The task is kept in the fixture, not a local, so it outlives this call and tests can
        // reach it.
        task = destination ? HttpClient::download(std::move(request), *destination, handlers)
                           : HttpClient::fetch(std::move(request), handlers);
        EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return answer.has_value(); }, 15));
        // If the wait ran out, the test gets an error instead of an empty optional.
        if (!answer)
            return foundation::Error("no completion");
        return std::move(*answer);
    }

    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    nettest::LoopbackServer server;
    std::filesystem::path folder;
    // Every progress report of the current test, in the order delivered.
    std::vector<HttpProgress> progress;
    std::shared_ptr<net::HttpTask> task;
};

TEST_F(HttpClientTest, FetchAnswersTheBodyAndStatus) {
    auto result = perform({.url = server.url("/hello")});
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().status, 200);
    EXPECT_EQ(result.value().body, "hello");
    EXPECT_EQ(result.value().contentType, "text/plain");
}

TEST_F(HttpClientTest, PostSendsTheJsonBodyWithItsHeaders) {
    auto result = perform({.url = server.url("/echo"),
                           .method = net::HttpMethod::post,
                           .body = R"({"unit":"a"})",
                           .headers = {{"Content-Type", "application/json"}}});
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().body, R"(application/json|{"unit":"a"})");
}

TEST_F(HttpClientTest, FetchReportsAnErrorStatusAsAnAnswer) {
    auto result = perform({.url = server.url("/missing")});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().status, 404);
    EXPECT_FALSE(result.value().succeeded());
}

TEST_F(HttpClientTest, FetchRefusesABodyOverTheLimit) {
    auto result = perform({.url = server.url("/model"), .maxBodyBytes = 1000});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ErrorKind::tooLarge) << result.error().message;
}

TEST_F(HttpClientTest, ConnectionRefusedIsANetworkError) {
    std::string url;
    {
        // The server is destroyed when this block ends, so its port no longer listens and
        // connecting to url is refused.
        nettest::LoopbackServer closed;
        closed.start();
        url = closed.url("/hello");
    }
    auto result = perform({.url = url});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ErrorKind::network) << result.error().message;
}

// A URL scheme other than http or https is refused as a network error.
TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    auto result = perform({.url = "file:///etc/hostname"});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ErrorKind::network);
}

TEST_F(HttpClientTest, DownloadStreamsTheBodyIntoTheFileWithProgress) {
    const auto file = folder / "model.part";
    auto result = perform({.url = server.url("/model")}, file);
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().bodyBytes, kModelBytes.size());
    // A download writes the body to the file and leaves body empty, counting the bytes in
    // bodyBytes.
    EXPECT_TRUE(result.value().body.empty());
    EXPECT_EQ(contents(file), kModelBytes);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().receivedBytes, kModelBytes.size());
    // The expected size comes from the route's announced length, so the last report must show
    // 65536 of 65536.
    EXPECT_EQ(progress.back().expectedBytes, kModelBytes.size());
}

TEST_F(HttpClientTest, SlowButSteadyTransferDoesNotTimeOut) {
    auto result = perform({.url = server.url("/slow"), .stallTimeout = 0.6}, folder / "slow");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().bodyBytes, 640u);
    // More than one report shows that progress arrives as parts arrive, not only at the end.
    EXPECT_GT(progress.size(), 1u);
}

struct FailedDownload {
    const char* name;
    const char* path;
    ErrorKind kind;
    // Seconds of silence allowed: 30 where a stall is not the subject, 0.2 so /stall times out
    // quickly.
    double stallTimeout;
};

void PrintTo(const FailedDownload& download, std::ostream* os) {
    *os << download.name;
}

class HttpDownloadFailure : public HttpClientTest,
                            public ::testing::WithParamInterface<FailedDownload> {};

// Whatever the cause, a failed download must remove its partly written file.
TEST_P(HttpDownloadFailure, LeavesNoFileBehind) {
    const auto file = folder / "model.part";
    auto result = perform(
        {.url = server.url(GetParam().path), .stallTimeout = GetParam().stallTimeout}, file);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, GetParam().kind) << result.error().message;
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpDownloadFailure,
    ::testing::Values(FailedDownload{"NotFound", "/missing", ErrorKind::network, 30},
                      FailedDownload{"ServerError", "/broken", ErrorKind::network, 30},
                      FailedDownload{"TruncatedBody", "/truncated", ErrorKind::network, 30},
                      FailedDownload{"StalledBody", "/stall", ErrorKind::timedOut, 0.2}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancels from the first progress report, while the server is still holding back the rest of
// /stall.
TEST_F(HttpClientTest, CancelStopsTheTransferAndRemovesTheFile) {
    const auto file = folder / "model.part";
    std::optional<Result<HttpResponse>> answer;
    auto stalled = HttpClient::download({.url = server.url("/stall")}, file,
                                        {.onProgress = [&](const HttpProgress&) { task->cancel(); },
                                         .onCompletion =
                                             [&](Result<HttpResponse> r) {
                                                 answer.emplace(std::move(r));
                                             }});
    task = stalled;
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return answer.has_value(); }, 15));
    ASSERT_FALSE(answer->ok());
    EXPECT_EQ(answer->error().kind, ErrorKind::cancelled);
    EXPECT_TRUE(task->isCancelled());
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A delivery queue that holds its blocks until the test runs them.
class HeldQueue final : public dispatch::Queue {
public:
    HeldQueue() : Queue("held") {}
    // Blocks are only collected here; they run when the test calls runAll.
    void async(std::function<void()> block) override {
        std::lock_guard lock(mutex);
        blocks.push_back(std::move(block));
    }
    void sync(std::function<void()> block) override { block(); }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return blocks.size();
    }
    // The blocks are swapped out under the lock and run without it, so a block may queue more work
    // without deadlocking. Work it queues waits for the next runAll.
    void runAll() {
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(blocks);
        }
        for (auto& block : ready)
            block();
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> blocks;
};

// The completion is delivered through held, so the test can cancel after the worker has finished
// but before its result is delivered.
TEST_F(HttpClientTest, CancelAfterTheWorkerFinishedStillWins) {
    const auto file = folder / "model";
    HeldQueue held;
    std::optional<Result<HttpResponse>> answer;
    task = HttpClient::download({.url = server.url("/hello")}, file,
                                {.onCompletion =
                                     [&](Result<HttpResponse> r) {
                                         answer.emplace(std::move(r));
                                     }},
                                &held);
    // One held block means the worker is done and the file written; the next line confirms the
    // file.
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return held.count() == 1; }, 15));
    ASSERT_TRUE(std::filesystem::exists(file));

    task->cancel();
    // Delivering only after cancel must still report cancelled and delete the finished file.
    held.runAll();
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->ok());
    EXPECT_EQ(answer->error().kind, ErrorKind::cancelled);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HttpClientTest, DestinationThatCannotBeCreatedIsAnIoError) {
    // The parent folder does not exist, so opening the destination fails before any body is
    // written.
    auto result = perform({.url = server.url("/model")}, folder / "no-such-folder" / "model");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ErrorKind::io);
}

// A file size limit stands in for a full disk: writes past it fail with EFBIG.
TEST_F(HttpClientTest, FullDiskDuringADownloadIsAnIoErrorAndLeavesNoFile) {
    const auto file = folder / "model.part";
    // The current limit is saved so it can be restored exactly.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the test
    // process.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is well under the 64 KiB body, so the download fails partway through.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = perform({.url = server.url("/model")}, file);
    // Limit and handler are restored before any assertion, so a failing assertion cannot leave
    // them changed for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ErrorKind::io) << result.error().message;
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
