// The style-model store against real buckets: the build's bucket folder and a
// loopback HTTP server, friendly or hostile, with the five-second inactivity
// time-out on the manual clock. After every failure nothing half-written or
// refused may be left under a model's name in Documents, and the next request
// must behave as for a style never downloaded.
#include "effects/FirebaseStorageManager.h"
#include "effects/StyleModelProviders.h"
#include "platform/backend/BackendCore.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/NetworkMonitor.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/ScopedHome.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

namespace {

using Status = FirebaseStorageManager::LoadMLModelStatus;
using foundation::Url;

// Holds the reference model files. The build's bundle points the backend here by default, and the
// tests compare downloaded bytes against these files.
const std::filesystem::path bundleBucket = std::filesystem::path(VELMORA_BUNDLE_DIR) / "bucket";

// Reads the whole file as raw bytes; if the file cannot be opened, the result is an empty string.
std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points the backend core at a bucket of the test's choosing while it lives.
class ScopedBucket {
public:
    // Makes a fresh folder whose name joins the process id and this object's address, so parallel
    // test processes and nested scopes never share one. It writes a backend config naming
    // `bucket`, which is either a plain name such as "empty-bucket" or a loopback URL. The bundle
    // directory is switched before the reset and configure so the new file is the one configured.
    explicit ScopedBucket(const std::string& bucket) {
        m_bundle = std::filesystem::temp_directory_path() /
                   ("velmora-bundle-" + std::to_string(::getpid()) + "-" +
                    std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_bundle);
        std::ofstream(m_bundle / "BackendService-Info.json")
            << R"({"project_id": "velmora-test", "storage_bucket": ")" << bucket << "\"}";
        foundation::Bundle::setMainBundleDirectory(m_bundle);
        backend::BackendCore::resetForTesting();
        backend::BackendCore::configure();
    }
    // Restores the build's bundle and reconfigures before deleting the temporary folder, so the
    // next test starts from the default bucket again.
    ~ScopedBucket() {
        foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
        backend::BackendCore::resetForTesting();
        backend::BackendCore::configure();
        std::filesystem::remove_all(m_bundle);
    }

private:
    std::filesystem::path m_bundle;
};

// Lets a server route send its body one part at a time, when the test says so.
class Gate {
public:
    // `m_allowed` counts the parts released so far. One call to `open(1)` lets part 0 go, a second
    // lets part 1 go, and so on.
    void open(int parts = 1) {
        std::lock_guard lock(m_mutex);
        m_allowed += parts;
        m_changed.notify_all();
    }
    // Waits until part `index` may go; false when the test is over.
    bool waitFor(int index) {
        std::unique_lock lock(m_mutex);
        // A predicate that is still false after 20 real seconds also yields false. The route then
        // aborts its body, so a forgotten `open` cannot hang a server thread forever.
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] {
            return m_allowed > index || m_closed;
        }) && !m_closed;
    }
    // Wakes every route blocked in `waitFor` and makes it return false, even for parts that were
    // already allowed.
    void close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_allowed = 0;
    bool m_closed = false;
};

// Records what the store's callback delivered. `calls` exposes a missing answer (0) or a second
// answer (2). `onMainThread` records which thread ran the callback.
struct Answer {
    int calls = 0;
    std::optional<Url> url;
    Status status = Status::ModelExisted;
    bool onMainThread = false;
};

// Members are destroyed in reverse order, so `store` goes first, then `server`, and only then the
// gate, strings and counter that the routes read.
class StyleModelStore : public ::testing::Test {
protected:
    void SetUp() override {
        backend::BackendCore::configure();
        // Answers with Wi-Fi so downloads may start; tests that need no connection, or a monitor
        // that fails, override this.
        net::NetworkMonitor::setAnswerForTesting(
            net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::wifi});
        // Read once; the routes serve these bytes from memory, and the tests compare Documents
        // against them.
        model = fileContents(bundleBucket / "ArtFilter1.mlmodel");
        paced = fileContents(bundleBucket / "ArtFilter7.mlmodel");
        auto& s = server.server;
        // Only this route and the ArtFilter2 route count `hits`.
        s.Get("/bucket/ArtFilter1.mlmodel", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.set_content(model, "application/octet-stream");
        });
        s.Get("/bucket/ArtFilter2.mlmodel", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.status = 500;
            r.set_content("server error", "text/plain");
        });
        // An error page served as a success.
        s.Get("/bucket/ArtFilter6.mlmodel", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>not a model</html>", "text/html");
        });
        // Announces 4096 bytes and sends 1000.
        s.Get("/bucket/ArtFilter5.mlmodel", [](const httplib::Request&, httplib::Response& r) {
            r.set_content_provider(4096, "application/octet-stream",
                                   [](size_t offset, size_t, httplib::DataSink& sink) {
                                       if (offset > 0)
                                           return false;
                                       sink.write(std::string(1000, 'x').data(), 1000);
                                       return true;
                                   });
        });
        // No length announced, and the body ends half-way: the transfer looks complete.
        s.Get("/bucket/ArtFilter9.mlmodel", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/octet-stream",
                                           [this](size_t offset, httplib::DataSink& sink) {
                                               if (offset >= model.size() / 2) {
                                                   sink.done();
                                                   return true;
                                               }
                                               return sink.write(model.data(), model.size() / 2);
                                           });
        });
        // Another style's model under this style's name.
        s.Get("/bucket/ArtFilter12.mlmodel", [](const httplib::Request&, httplib::Response& r) {
            // Reads Muse's file again on each request; it is a real model, but not the one for
            // this name.
            r.set_content(fileContents(bundleBucket / "Muse.mlmodel"), "application/octet-stream");
        });
        // A server that never stops sending.
        s.Get("/bucket/ArtFilter13.mlmodel", [](const httplib::Request&, httplib::Response& r) {
            // Returns the result of `write`, so the loop ends only when the client hangs up.
            r.set_chunked_content_provider("application/octet-stream",
                                           [](size_t, httplib::DataSink& sink) {
                                               const std::string chunk(256 * 1024, 'm');
                                               return sink.write(chunk.data(), chunk.size());
                                           });
        });
        // ArtFilter7 in four parts, each sent when the gate opens for it.
        s.Get("/bucket/ArtFilter7.mlmodel", [this](const httplib::Request&, httplib::Response& r) {
            // Each call writes exactly one part, so offsets land on part boundaries. For a
            // 1000-byte model the part size is 250, offsets 0, 250, 500 and 750 map to gate
            // indexes 0 to 3, and the last part is trimmed by `std::min`.
            r.set_content_provider(paced.size(), "application/octet-stream",
                                   [this](size_t offset, size_t, httplib::DataSink& sink) {
                                       const std::size_t part = (paced.size() + 3) / 4;
                                       if (!gate.waitFor(static_cast<int>(offset / part)))
                                           return false;
                                       sink.write(paced.data() + offset,
                                                  std::min(part, paced.size() - offset));
                                       return true;
                                   });
        });
        // Started only after every route is registered.
        server.start();
    }

    void TearDown() override {
        // Unblocks routes still waiting on the gate, so their transfers fail now rather than after
        // the gate's 20-second wait.
        gate.close();
        // Lets cancelled transfers report before the store and the server go.
        dispatch::RunLoop::main().runUntil([] { return false; }, 0.3);
        net::NetworkMonitor::setAnswerForTesting(std::nullopt);
    }

    std::filesystem::path documents() const { return home.folder() / "Documents"; }

    // A Documents folder that was never made yields an empty list through the ignored error code.
    // Sorting lets results compare against literal vectors.
    std::vector<std::string> documentsFiles() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(documents(), ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Does not wait. A `calls` value of 1 right after the call means the store answered inside
    // `loadMLModel`; 0 means the answer is still to come. The shared pointer keeps the record
    // alive for late callbacks.
    std::shared_ptr<Answer> request(const std::string& name) {
        auto answer = std::make_shared<Answer>();
        store->loadMLModel(name, [answer](std::optional<Url> url, Status status) {
            ++answer->calls;
            answer->url = std::move(url);
            answer->status = status;
            answer->onMainThread = dispatch::isMainThread();
        });
        return answer;
    }

    // Pumps the main queue until the answer arrives (real time, for transfers).
    void waitFor(const std::shared_ptr<Answer>& answer) {
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return answer->calls > 0; }, 15));
    }

    // Pumps until the inactivity timer has been (re)started at `date`.
    void waitForTimeOutAt(double date) {
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
            [&] {
                const auto next = dispatch::RunLoop::main().nextFireDate();
                return next && std::abs(*next - date) < 1e-6;
            },
            15));
    }

    // Gives each test its own home, so Documents starts absent.
    foundation::testing::ScopedHome home;
    // Timers fire only when the test calls `advance`.
    dispatch::ManualClockScope clock;
    foundation::ConsoleCapture console;
    Gate gate;
    std::string model;
    std::string paced;
    // Atomic because the server's threads increment it.
    std::atomic<int> hits = 0;
    // Stops before what its routes touch goes.
    nettest::LoopbackServer server;
    std::shared_ptr<FirebaseStorageManager> store = FirebaseStorageManager::make();
};

// Matches whole lines only.
bool printed(const foundation::ConsoleCapture& console, const std::string& line) {
    const auto lines = console.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// No connection is offered, so only the cache can produce this answer.
TEST_F(StyleModelStore, AFileInDocumentsIsAnsweredAtOnceWithNothingElse) {
    std::filesystem::create_directories(documents());
    std::filesystem::copy_file(bundleBucket / "Muse.mlmodel", documents() / "Muse.mlmodel");
    net::NetworkMonitor::setAnswerForTesting(
        net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::none});

    const auto answer = request("Muse");
    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->url, Url::fileURL(documents() / "Muse.mlmodel"));
    EXPECT_EQ(answer->status, Status::ModelExisted);

    // Goes past the five-second time-out to show that no timer was left armed.
    clock.advance(10);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(console.lines().empty());
    EXPECT_FALSE(dispatch::RunLoop::main().nextFireDate().has_value());
}

// The callback is expected on the caller's thread, inside `request`, not on the main queue.
TEST_F(StyleModelStore, ACachedAnswerComesOnTheCallersQueue) {
    std::filesystem::create_directories(documents());
    std::filesystem::copy_file(bundleBucket / "Muse.mlmodel", documents() / "Muse.mlmodel");
    std::shared_ptr<Answer> answer;
    std::atomic<bool> returned = false;
    std::thread caller([&] {
        answer = request("Muse");
        returned = true;
    });
    // Keeps the main queue serviced while the other thread makes its request.
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return returned.load(); }));
    caller.join();
    ASSERT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->onMainThread);
}

// No `ScopedBucket` here, so the object comes from the build's bucket folder.
TEST_F(StyleModelStore, DownloadsFromTheBundlesBucketFolder) {
    const auto answer = request("ArtFilter1");
    // The download answers later, on the main thread, never inside `request`.
    EXPECT_EQ(answer->calls, 0);
    waitFor(answer);
    EXPECT_TRUE(answer->onMainThread);
    EXPECT_EQ(answer->status, Status::DownloadSuccess);
    EXPECT_EQ(answer->url, Url::fileURL(documents() / "ArtFilter1.mlmodel"));
    EXPECT_TRUE(fileContents(documents() / "ArtFilter1.mlmodel") ==
                fileContents(bundleBucket / "ArtFilter1.mlmodel"));
    EXPECT_EQ(documentsFiles(), std::vector<std::string>{"ArtFilter1.mlmodel"});
    EXPECT_TRUE(printed(console, "** download succeed"));

    // The file saved by the download now counts as cached, so the answer comes at once.
    const auto again = request("ArtFilter1");
    ASSERT_EQ(again->calls, 1);
    EXPECT_EQ(again->status, Status::ModelExisted);
}

TEST_F(StyleModelStore, AnObjectMissingFromTheFolderFails) {
    // A bucket with nothing in it, so the object is missing.
    ScopedBucket bucket("empty-bucket");
    const auto answer = request("ArtFilter1");
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::DownloadFailed);
    EXPECT_FALSE(answer->url.has_value());
    EXPECT_TRUE(documentsFiles().empty());
    EXPECT_TRUE(printed(console, "** download failed"));
}

TEST_F(StyleModelStore, NoConnectionAnswersAndCancelsTheDownload) {
    ScopedBucket bucket(server.url("/bucket"));
    net::NetworkMonitor::setAnswerForTesting(
        net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::none});
    // ArtFilter7's route blocks on the gate, so the started transfer is still pending when the
    // answer comes.
    const auto answer = request("ArtFilter7");
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::NoInternetConnection);
    EXPECT_FALSE(answer->url.has_value());
    EXPECT_TRUE(printed(console, "** No Internet Connection"));
    // The cancelled transfer reports late: a console line, no second answer.
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] { return printed(console, "** download failed"); }, 15));
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(documentsFiles().empty());
}

TEST_F(StyleModelStore, AMonitorThatCannotBeCreatedMeansNoConnection) {
    // A true first field, with no connection type.
    net::NetworkMonitor::setAnswerForTesting(net::NetworkMonitor::TestAnswer{true, {}});
    const auto answer = request("ArtFilter2");
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::NoInternetConnection);
}

TEST_F(StyleModelStore, DocumentsThatCannotBeMadeAnswerAtOnceWithoutAFile) {
    // Switched off straight after the request, so later file checks in this test see Documents
    // normally.
    foundation::FileManager::defaultManager().simulateDocumentsFailure(true);
    const auto answer = request("ArtFilter1");
    foundation::FileManager::defaultManager().simulateDocumentsFailure(false);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->url.has_value());
    // Even with no URL, the status reported is `ModelExisted`.
    EXPECT_EQ(answer->status, Status::ModelExisted);
    EXPECT_TRUE(printed(console, "** Directory not Exist"));
    EXPECT_TRUE(printed(console, "** Failed to find/create App's document-directory"));
}

TEST_F(StyleModelStore, DownloadsFromAnHttpBucket) {
    ScopedBucket bucket(server.url("/bucket"));
    const auto answer = request("ArtFilter1");
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::DownloadSuccess);
    EXPECT_TRUE(fileContents(documents() / "ArtFilter1.mlmodel") == model);
    EXPECT_EQ(documentsFiles(), std::vector<std::string>{"ArtFilter1.mlmodel"});
}

// `name` becomes the test-name suffix; `style` is the model requested.
struct BrokenDownload {
    const char* name;
    const char* style;
};

// Prints only the row's name in failure messages.
void PrintTo(const BrokenDownload& row, std::ostream* os) {
    *os << row.name;
}

class StyleModelStoreFailure : public StyleModelStore,
                               public ::testing::WithParamInterface<BrokenDownload> {};

TEST_P(StyleModelStoreFailure, LeavesNothingAndTheNextRequestDownloadsAgain) {
    ScopedBucket bucket(server.url("/bucket"));
    // Each row's route fails in its own way, including ArtFilter8, which has no route and gets the
    // server's not-found reply.
    const auto first = request(GetParam().style);
    waitFor(first);
    EXPECT_EQ(first->status, Status::DownloadFailed);
    EXPECT_FALSE(first->url.has_value());
    EXPECT_TRUE(documentsFiles().empty());

    // A second attempt must go back to the server and fail the same way, proving that the first
    // left no cache entry.
    const auto second = request(GetParam().style);
    EXPECT_EQ(second->calls, 0) << "a failed download must not look cached";
    waitFor(second);
    EXPECT_EQ(second->status, Status::DownloadFailed);
    EXPECT_TRUE(documentsFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Http, StyleModelStoreFailure,
                         ::testing::Values(BrokenDownload{"NotFound", "ArtFilter8"},
                                           BrokenDownload{"ServerError", "ArtFilter2"},
                                           BrokenDownload{"TruncatedBody", "ArtFilter5"},
                                           BrokenDownload{"HalfABodyWithoutLength", "ArtFilter9"},
                                           BrokenDownload{"HtmlPageAsSuccess", "ArtFilter6"},
                                           BrokenDownload{"AnotherStylesModel", "ArtFilter12"},
                                           BrokenDownload{"BodyThatNeverEnds", "ArtFilter13"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server is started and then destroyed, which yields a loopback URL where nothing listens.
TEST_F(StyleModelStore, ConnectionRefusedFails) {
    std::string url;
    {
        nettest::LoopbackServer closed;
        closed.start();
        url = closed.url("/bucket");
    }
    ScopedBucket bucket(url);
    const auto answer = request("ArtFilter1");
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::DownloadFailed);
    EXPECT_TRUE(documentsFiles().empty());
}

TEST_F(StyleModelStore, ARefusedDownloadSaysWhy) {
    ScopedBucket bucket(server.url("/bucket"));
    // ArtFilter12's route serves Muse's model, so the check after download must refuse it.
    const auto answer = request("ArtFilter12");
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::DownloadFailed);
    const auto lines = console.lines();
    // The refusal line must start with the file name and also state the input this style expects.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("** ArtFilter12.mlmodel refused: ") &&
               line.find("its style takes \"input1\" at 480 x 640") != std::string::npos;
    })) << testing::PrintToString(lines);
}

TEST_F(StyleModelStore, ACachedModelThatFailsToLoadIsSetAsideAndFetchedAgain) {
    // Puts non-model bytes under the model's name, so the cache answers without looking inside the
    // file.
    std::filesystem::create_directories(documents());
    std::ofstream(documents() / "ArtFilter1.mlmodel") << "<html>not a model</html>";
    ScopedBucket bucket(server.url("/bucket"));
    const auto cached = request("ArtFilter1");
    ASSERT_EQ(cached->calls, 1);
    ASSERT_EQ(cached->status, Status::ModelExisted);
    std::optional<ModelProviderError> error;
    // Loading fails, which moves the file to the `.refused` name and frees the model's name for a
    // new download.
    effects::handleModelDownload(
        cached->url, cached->status, NSTDemoModel::artFilter1,
        [&](std::unique_ptr<MLModelProvider>, std::optional<ModelProviderError> e) { error = e; });
    EXPECT_EQ(error, ModelProviderError::FailedToCreate_MLMoldelc_Or_MLModel);
    const auto lines = console.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.starts_with("** ArtFilter1.mlmodel set aside as ArtFilter1.mlmodel.refused: ");
    })) << testing::PrintToString(lines);

    const auto again = request("ArtFilter1");
    EXPECT_EQ(again->calls, 0) << "a model that failed must not be answered again";
    waitFor(again);
    EXPECT_EQ(again->status, Status::DownloadSuccess);
    EXPECT_TRUE(fileContents(documents() / "ArtFilter1.mlmodel") == model);
    // The refused copy survives the new download untouched.
    EXPECT_EQ(fileContents(documents() / "ArtFilter1.mlmodel.refused"), "<html>not a model</html>");
    EXPECT_EQ(documentsFiles(),
              (std::vector<std::string>{"ArtFilter1.mlmodel", "ArtFilter1.mlmodel.refused"}));
}

TEST_F(StyleModelStore, AModelSetAsideTwiceKeepsBothCopies) {
    std::filesystem::create_directories(documents());
    // Each pass writes a file under the same name and sets it aside. The second copy gets the `-2`
    // suffix rather than overwriting the first.
    for (const char* content : {"first", "second"}) {
        std::ofstream(documents() / "Muse.mlmodel") << content;
        FirebaseStorageManager::setModelAside(Url::fileURL(documents() / "Muse.mlmodel"), "test");
    }
    EXPECT_EQ(fileContents(documents() / "Muse.mlmodel.refused"), "first");
    EXPECT_EQ(fileContents(documents() / "Muse.mlmodel.refused-2"), "second");
    EXPECT_FALSE(std::filesystem::exists(documents() / "Muse.mlmodel"));
}

TEST_F(StyleModelStore, OnlyModelsInDocumentsAreSetAside) {
    // Outside Documents, so `setModelAside` leaves the file in place.
    const auto elsewhere = home.folder() / "Muse.mlmodel";
    std::ofstream(elsewhere) << "kept";
    FirebaseStorageManager::setModelAside(Url::fileURL(elsewhere), "test");
    EXPECT_EQ(fileContents(elsewhere), "kept");
    EXPECT_FALSE(std::filesystem::exists(home.folder() / "Muse.mlmodel.refused"));
}

// Only the name with both numbers and a process id that is gone is removed. Process 1 is always
// running on Linux, and the name without a second number does not match, so both stay, as does
// `notes.txt`.
TEST_F(StyleModelStore, PartialDownloadsOfProcessesThatAreGoneAreRemovedAtTheFirstRequest) {
    std::filesystem::create_directories(documents());
    // 4194305 is above the largest process number Linux hands out.
    for (const char* name : {"Muse.mlmodel.download-4194305-1", "Muse.mlmodel.download-1-1",
                             "notes.txt", "Muse.mlmodel.download-4194305"})
        std::ofstream(documents() / name) << "part";
    std::filesystem::copy_file(bundleBucket / "Muse.mlmodel", documents() / "Muse.mlmodel");
    // The cleanup runs even though the answer comes straight from the cache.
    EXPECT_EQ(request("Muse")->calls, 1);
    EXPECT_EQ(documentsFiles(),
              (std::vector<std::string>{"Muse.mlmodel", "Muse.mlmodel.download-1-1",
                                        "Muse.mlmodel.download-4194305", "notes.txt"}));
}

// ArtFilter3 has no route here either, so `hits` stays 0 whether or not the name is looked up.
TEST_F(StyleModelStore, ANameThatIsNoStyleIsAnsweredAtOnceWithoutADownload) {
    ScopedBucket bucket(server.url("/bucket"));
    const auto answer = request("ArtFilter3");
    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->status, Status::DownloadFailed);
    EXPECT_FALSE(answer->url.has_value());
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(printed(console, "** No style model named ArtFilter3"));
}

TEST_F(StyleModelStore, ServerThatStallsTimesOutAfterFiveQuietSeconds) {
    ScopedBucket bucket(server.url("/bucket"));
    const double start = dispatch::now();
    const auto answer = request("ArtFilter7");
    // The transfer is blocked before its first part, so the timer stands at start + 5.
    waitForTimeOutAt(start + 5);
    gate.open(1);
    waitForTimeOutAt(start + 5); // the first part restarts the timer at the same date
    // At start + 4.9 the timer has not fired; the next 0.2 takes it to start + 5.1.
    clock.advance(4.9);
    EXPECT_EQ(answer->calls, 0);
    clock.advance(0.2);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->status, Status::DownloadTimeOut);
    EXPECT_FALSE(answer->url.has_value());
    EXPECT_TRUE(printed(console, "** download time-out"));
    // The cancelled transfer reports after the time-out, with no second answer.
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] { return printed(console, "** download failed"); }, 15));
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(documentsFiles().empty());

    // Another style downloads normally after a time-out.
    const auto next = request("ArtFilter1");
    waitFor(next);
    EXPECT_EQ(next->status, Status::DownloadSuccess);
}

// The next request for the same name cannot reach Documents. It answers with the failure the late
// report left behind, not the `ModelExisted` that a plain Documents failure gives.
TEST_F(StyleModelStore, ALateFailureLeavesItsStatusForTheNextAnswerWithoutAFile) {
    ScopedBucket bucket(server.url("/bucket"));
    const auto answer = request("ArtFilter7");
    waitForTimeOutAt(dispatch::now() + 5);
    clock.advance(5);
    ASSERT_EQ(answer->status, Status::DownloadTimeOut);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] { return printed(console, "** download failed"); }, 15));

    foundation::FileManager::defaultManager().simulateDocumentsFailure(true);
    const auto next = request("ArtFilter7");
    foundation::FileManager::defaultManager().simulateDocumentsFailure(false);
    ASSERT_EQ(next->calls, 1);
    EXPECT_FALSE(next->url.has_value());
    EXPECT_EQ(next->status, Status::DownloadFailed);
}

TEST_F(StyleModelStore, SlowServerThatKeepsSendingNeverTimesOut) {
    ScopedBucket bucket(server.url("/bucket"));
    const auto answer = request("ArtFilter7");
    waitForTimeOutAt(dispatch::now() + 5);
    // Each part arrives 4 seconds after the timer was last set, re-arming it for now + 5. Starting
    // at t, the timer moves t+5 → t+9 → t+13 → t+17 while 12 seconds pass without a time-out.
    for (int part = 0; part < 3; ++part) {
        clock.advance(4);
        gate.open(1);
        waitForTimeOutAt(dispatch::now() + 5);
    }
    EXPECT_EQ(answer->calls, 0);
    // The gate's fourth opening lets part 3, the last one, go.
    gate.open(1);
    waitFor(answer);
    EXPECT_EQ(answer->status, Status::DownloadSuccess);
    EXPECT_TRUE(fileContents(documents() / "ArtFilter7.mlmodel") == paced);
}

TEST_F(StyleModelStore, ANewerRequestTakesOverAndTheOlderNeverAnswers) {
    ScopedBucket bucket(server.url("/bucket"));
    const auto older = request("ArtFilter7");
    waitForTimeOutAt(dispatch::now() + 5);
    // ArtFilter7's transfer is still blocked on the gate when this request takes over.
    const auto newer = request("ArtFilter1");
    waitFor(newer);
    // Releases every part of the older body, then waits half a second of real time so that any
    // late answer from the older request would show.
    gate.open(4);
    dispatch::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(older->calls, 0);
    EXPECT_EQ(newer->calls, 1);
    EXPECT_EQ(newer->status, Status::DownloadSuccess);
    EXPECT_EQ(newer->url, Url::fileURL(documents() / "ArtFilter1.mlmodel"));
    EXPECT_EQ(documentsFiles(), std::vector<std::string>{"ArtFilter1.mlmodel"});
}

TEST_F(StyleModelStore, ACachedNewerRequestCancelsThePendingDownload) {
    std::filesystem::create_directories(documents());
    std::filesystem::copy_file(bundleBucket / "Muse.mlmodel", documents() / "Muse.mlmodel");
    ScopedBucket bucket(server.url("/bucket"));
    const auto older = request("ArtFilter7");
    waitForTimeOutAt(dispatch::now() + 5);
    // The cached answer comes synchronously, and the older transfer is cancelled, which the
    // "download failed" line shows.
    const auto newer = request("Muse");
    ASSERT_EQ(newer->calls, 1);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] { return printed(console, "** download failed"); }, 15));
    // Goes past the older request's five-second timer to show that no time-out answer follows.
    clock.advance(10);
    EXPECT_EQ(older->calls, 0);
    EXPECT_EQ(documentsFiles(), std::vector<std::string>{"Muse.mlmodel"});
}

// A file size limit stands in for a full disk.
TEST_F(StyleModelStore, AFullDiskFailsTheDownloadAndLeavesNothing) {
    ScopedBucket bucket(server.url("/bucket"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With the signal ignored, a write past the limit fails with an error instead of ending the
    // test process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Any file this process writes past 4096 bytes now fails.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto answer = request("ArtFilter1");
    waitFor(answer);
    // Restored before the next request, so the retry can write the whole model.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(answer->status, Status::DownloadFailed);
    EXPECT_TRUE(documentsFiles().empty());

    const auto next = request("ArtFilter1");
    waitFor(next);
    EXPECT_EQ(next->status, Status::DownloadSuccess);
}

} // namespace
