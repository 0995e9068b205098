/*
 * Resolves a style name to a local model file, either at once from Documents or through a
 * download. loadMLModel does its bookkeeping synchronously on the main queue and hands back a
 * CallerAnswer, so an immediate answer runs on the caller's queue after that block. Once a
 * download starts, the answer comes later through answerDownload on the main queue. downloadModel
 * numbers each download, queues a connection check and keeps an inactivity timer restarted on
 * progress; success passes through downloadArrived, which tries the model on a worker queue, and
 * downloadSucceeded, which moves it into place. Every answer ends in reset().
 */
#include "effects/FirebaseStorageManager.h"

#include "effects/NSTDemoModel.h"
#include "effects/StyleModelProviders.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ml/ModelTrial.h"
#include "platform/net/NetworkMonitor.h"
#include "platform/net/PartialDownloads.h"

namespace {

// Appended to the style name both for the Documents file and for the bucket object, so the cached
// file and the download target share one name.
constexpr const char* modelExtension = ".mlmodel";
constexpr const char* asideExtension = ".refused";

// What the style of that name takes and gives; none for a name that is no style.
std::optional<ml::ModelExpectation> expectationFor(const std::string& name) {
    // An unknown name yields no expectation, which loadMLModel answers at once as DownloadFailed.
    const auto style = NSTDemoModel::fromRawValue(name);
    if (!style)
        return std::nullopt;
    const auto layout = effects::styleModelLayout(*style);
    return ml::ModelExpectation{layout.inputName, layout.outputName,
                                static_cast<int>(layout.pixelBufferSize.width),
                                static_cast<int>(layout.pixelBufferSize.height)};
}

// Runs `block` on the main queue and waits for it; inline on the main thread.
void onMainQueue(const std::function<void()>& block) {
    dispatch::mainQueue().sync(block);
}

void removePartial(const std::filesystem::path& path) {
    // The error_code overload does not throw, so removing a partial file that is already gone only
    // sets the ignored code.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

FirebaseStorageManager& FirebaseStorageManager::shared() {
    // A function-local static is built once, even with concurrent first calls. It is owned by a
    // shared_ptr because the download observers take weak_from_this(), which needs shared
    // ownership.
    static const auto store = make();
    return *store;
}

std::shared_ptr<FirebaseStorageManager> FirebaseStorageManager::make() {
    return std::make_shared<FirebaseStorageManager>();
}

// Both the expectation and the Documents lookup are computed on the caller's thread, before
// entering the main queue.
void FirebaseStorageManager::loadMLModel(const std::string& name, OnFilterLoaded onFilterLoaded) {
    const auto expected = expectationFor(name);
    const auto cached = localModelURL(name);
    // Filled inside the synchronous block and run after it returns, so an immediate answer reaches
    // the user's closure on the caller's queue.
    CallerAnswer answer;
    onMainQueue([&] {
        // Replaces any pending request's closure; that earlier closure is then never called.
        m_onFilterLoaded = std::move(onFilterLoaded);
        removeStalePartialsOnce();
        if (!expected) {
            foundation::consolePrint("** No style model named " + name);
            m_loadMLModelStatus = LoadMLModelStatus::DownloadFailed;
            // The status is set before answerAtOnce reads it; the reset() inside answerAtOnce then
            // restores ModelExisted.
            answer = answerAtOnce(std::nullopt);
            return;
        }
        if (cached) {
            answer = answerAtOnce(cached);
            return;
        }
        // The store outlives its own handler, which reset() releases.
        answer = downloadModel(name + modelExtension, *expected,
                               [this](std::optional<foundation::Url> url) {
                                   // The closure and status are copied out first, because reset()
                                   // below clears the member the closure lives in.
                                   auto closure = m_onFilterLoaded;
                                   const auto status = m_loadMLModelStatus;
                                   if (closure)
                                       closure(std::move(url), status);
                                   // Zeros m_currentDownload and drops the handler, so later
                                   // events of this download answer nothing.
                                   reset();
                               });
    });
    // Empty when a download was started: that request is answered later, on the main queue.
    if (answer)
        answer();
}

FirebaseStorageManager::CallerAnswer
FirebaseStorageManager::answerAtOnce(std::optional<foundation::Url> url) {
    // The closure is moved out and the status read before reset(), which would clear the one and
    // restore ModelExisted over the other.
    auto closure = std::move(m_onFilterLoaded);
    const auto status = m_loadMLModelStatus;
    reset();
    if (!closure)
        return {};
    // Captures url and status by value, so the answer no longer depends on the store's state when
    // it runs after the main-queue block.
    return [closure = std::move(closure), url = std::move(url), status] {
        closure(url, status);
    };
}

void FirebaseStorageManager::removeStalePartialsOnce() {
    if (m_removedStalePartials)
        return;
    // Set before the lookup, so a missing Documents directory is not retried on later requests.
    m_removedStalePartials = true;
    if (const auto documents = foundation::FileManager::defaultManager().documentsDirectory(false))
        net::removeStalePartialDownloads(*documents);
}

void FirebaseStorageManager::setModelAside(const foundation::Url& model,
                                           const std::string& reason) {
    const auto documents = foundation::FileManager::defaultManager().documentsDirectory(false);
    // A non-file URL, or no Documents directory, returns silently without a console line.
    if (!model.isFileURL() || !documents)
        return;
    const auto path = model.filePath();
    std::error_code error;
    // Only the store's own models; a file elsewhere is not the store's to move.
    if (!std::filesystem::equivalent(path.parent_path(), *documents, error))
        return;
    // A link under a free name, then the model's name goes: an earlier copy set
    // aside is never replaced.
    for (int n = 1; n < 1000; ++n) {
        auto aside = path;
        // With n = 1 the name is "<name>.mlmodel.refused"; with n = 3 it is
        // "<name>.mlmodel.refused-3".
        aside += std::string(asideExtension) + (n == 1 ? "" : "-" + std::to_string(n));
        // A taken name fails with file_exists, and the next n is tried. The model's bytes stay
        // reachable under at least one name throughout.
        std::filesystem::create_hard_link(path, aside, error);
        if (error == std::errc::file_exists)
            continue;
        if (!error)
            std::filesystem::remove(path, error);
        // Any other link or remove error ends the loop. After 999 taken names the loop ends with
        // file_exists still held, and that message is printed below.
        if (error)
            break;
        foundation::consolePrint("** " + path.filename().string() + " set aside as " +
                                 aside.filename().string() + ": " + reason);
        return;
    }
    foundation::consolePrint("** " + path.filename().string() + " cannot be set aside" +
                             (error ? ": " + error.message() : ""));
}

std::optional<foundation::Url>
FirebaseStorageManager::localModelURL(const std::string& name) const {
    const auto documents = foundation::FileManager::defaultManager().documentsDirectory(false);
    if (!documents) {
        foundation::consolePrint("** Directory not Exist");
        return std::nullopt;
    }
    const auto path = *documents / (name + modelExtension);
    std::error_code error;
    // An error from exists() counts as absent, so the request goes on to download.
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return foundation::Url::fileURL(path);
}

FirebaseStorageManager::CallerAnswer
FirebaseStorageManager::downloadModel(const std::string& fileName,
                                      const ml::ModelExpectation& expected,
                                      DownloadCompletion completion) {
    const auto reference = net::Storage::storage()->reference().child(fileName);
    // Replacing the handler means an older download's events find neither its number current nor
    // its handler.
    m_onDownloadFilterCompleteHandler = std::move(completion);
    // Pre-incremented, so the first download is 1 and 0 stays free to mean "none current" after
    // reset().
    const std::uint64_t download = ++m_downloadCount;
    m_currentDownload = download;
    // Queued rather than called, so the check runs after this request's bookkeeping and can still
    // answer NoInternetConnection for this number.
    dispatch::mainQueue().async(
        foundation::weakly(this, [download](auto& self) { self.checkConnection(download); }));

    const auto documents = foundation::FileManager::defaultManager().documentsDirectory(true);
    if (!documents) {
        foundation::consolePrint("** Failed to find/create App's document-directory");
        // Answered on the caller's queue, as the answer of a cached file would be.
        return answerAtOnce(std::nullopt);
    }

    const auto target = *documents / fileName;
    const auto partial = net::partialDownloadPath(target, download);
    // The earlier task's failure event will still remove its own partial file and report its old
    // number, which answerDownload does not answer.
    if (m_downloadMLModelTask)
        m_downloadMLModelTask->cancel();
    m_downloadMLModelTask = reference.write(foundation::Url::fileURL(partial), maximumModelBytes);
    // Queued once now and again on every progress event, so the timer measures time since the last
    // progress, not since the start.
    const auto restart =
        foundation::weakly(this, [download](auto& self) { self.restartTimeOut(download); });
    dispatch::mainQueue().async(restart);

    m_downloadMLModelTask->observe(
        net::StorageTaskStatus::progress,
        [restart](const net::StorageTaskSnapshot&) { dispatch::mainQueue().async(restart); });
    m_downloadMLModelTask->observe(
        net::StorageTaskStatus::success, [store = weak_from_this(), download, partial, target,
                                          expected](const net::StorageTaskSnapshot&) {
            // If the store is gone, the partial file is removed so nothing is left behind.
            if (auto self = store.lock())
                self->downloadArrived(download, partial, target, expected);
            else
                removePartial(partial);
        });
    m_downloadMLModelTask->observe(
        net::StorageTaskStatus::failure,
        [store = weak_from_this(), download, partial](const net::StorageTaskSnapshot& snapshot) {
            // The partial file is removed first, whether or not the store still exists.
            removePartial(partial);
            if (snapshot.error && snapshot.error->kind == foundation::ErrorKind::tooLarge)
                foundation::consolePrint("** " + snapshot.error->message);
            if (auto self = store.lock())
                self->downloadFailed(download);
        });
    return {};
}

void FirebaseStorageManager::downloadArrived(std::uint64_t download,
                                             const std::filesystem::path& partial,
                                             const std::filesystem::path& target,
                                             const ml::ModelExpectation& expected) {
    // Trying the model is the program's own work, not a silent server.
    if (download == m_currentDownload && m_requestTimeOut) {
        // Stops the current download's timer, so a trial longer than inactivityTimeOut cannot
        // answer DownloadTimeOut.
        m_requestTimeOut->invalidate();
        m_requestTimeOut.reset();
    }
    // The trial runs off the main queue; only its result comes back to the main queue, where the
    // store's state lives.
    dispatch::globalQueue(dispatch::QoS::userInitiated)
        .async([store = weak_from_this(), download, partial, target, expected] {
            auto tried = ml::tryModelFile(partial, expected);
            dispatch::mainQueue().async(
                [store, download, partial, target, tried = std::move(tried)] {
                    const auto self = store.lock();
                    // A refused model or a vanished store removes the partial file. Failure is
                    // answered only when the store still exists.
                    if (!self || !tried) {
                        removePartial(partial);
                        if (!tried)
                            foundation::consolePrint("** " + target.filename().string() +
                                                     " refused: " + tried.error().message);
                        if (self)
                            self->downloadFailed(download);
                        return;
                    }
                    self->downloadSucceeded(download, partial, target);
                });
        });
}

void FirebaseStorageManager::downloadSucceeded(std::uint64_t download,
                                               const std::filesystem::path& partial,
                                               const std::filesystem::path& target) {
    std::error_code error;
    // A model already at the target (taken by a newer request) is never replaced.
    if (std::filesystem::exists(target, error)) {
        removePartial(partial);
    } else {
        // Moves the tried partial file into the model's name. A failed rename discards the partial
        // file and answers DownloadFailed.
        std::filesystem::rename(partial, target, error);
        if (error) {
            removePartial(partial);
            downloadFailed(download);
            return;
        }
    }
    answerDownload(download, LoadMLModelStatus::DownloadSuccess, foundation::Url::fileURL(target));
    // This only acts when the current download had no handler. An answer has already run reset(),
    // which stopped the timer and zeroed m_currentDownload.
    if (download == m_currentDownload && m_requestTimeOut) {
        m_requestTimeOut->invalidate();
        m_requestTimeOut.reset();
    }
    foundation::consolePrint("** download succeed");
}

void FirebaseStorageManager::downloadFailed(std::uint64_t download) {
    answerDownload(download, LoadMLModelStatus::DownloadFailed, std::nullopt);
    if (download == m_currentDownload && m_requestTimeOut) {
        m_requestTimeOut->invalidate();
        m_requestTimeOut.reset();
    }
    foundation::consolePrint("** download failed");
}

void FirebaseStorageManager::timedOut(std::uint64_t download) {
    answerDownload(download, LoadMLModelStatus::DownloadTimeOut, std::nullopt);
    foundation::consolePrint("** download time-out");
}

void FirebaseStorageManager::answerDownload(std::uint64_t download, LoadMLModelStatus status,
                                            std::optional<foundation::Url> url) {
    // Every event lands here, stale ones too. The status a stale event sets is what a later
    // answerAtOnce reports, unless reset() runs in between.
    m_loadMLModelStatus = status;
    if (download != m_currentDownload || !m_onDownloadFilterCompleteHandler)
        return;
    // The handler resets the store, which releases the handler itself: run a copy.
    auto handler = m_onDownloadFilterCompleteHandler;
    handler(std::move(url));
}

void FirebaseStorageManager::checkConnection(std::uint64_t download) {
    const auto monitor = net::NetworkMonitor::forInternetConnection();
    // Only Wi-Fi or cellular counts as connected. A monitor that fails to start, or any other kind
    // of connection, answers NoInternetConnection.
    if (monitor.ok()) {
        const auto connection = monitor.value()->currentConnection();
        if (connection == net::NetworkConnection::wifi ||
            connection == net::NetworkConnection::cellular)
            return;
    }
    answerDownload(download, LoadMLModelStatus::NoInternetConnection, std::nullopt);
    foundation::consolePrint("** No Internet Connection");
}

void FirebaseStorageManager::restartTimeOut(std::uint64_t download) {
    // A stale number, or a request already ended by reset() (task cleared), starts no timer.
    if (download != m_currentDownload || !m_downloadMLModelTask)
        return;
    if (m_requestTimeOut)
        m_requestTimeOut->invalidate();
    // The replaced timer was invalidated just above, so at most one inactivity timer is pending.
    // Its firing answers only if the download is still current.
    m_requestTimeOut = dispatch::Timer::scheduledTimer(
        inactivityTimeOut, false,
        foundation::weakly(this,
                           [download](auto& self, dispatch::Timer&) { self.timedOut(download); }));
}

void FirebaseStorageManager::reset() {
    // Clearing both closures first means events from the task cancelled below find nothing to
    // call.
    m_onFilterLoaded = nullptr;
    m_onDownloadFilterCompleteHandler = nullptr;
    if (m_downloadMLModelTask) {
        m_downloadMLModelTask->cancel();
        m_downloadMLModelTask.reset();
    }
    m_loadMLModelStatus = LoadMLModelStatus::ModelExisted;
    if (m_requestTimeOut) {
        m_requestTimeOut->invalidate();
        m_requestTimeOut.reset();
    }
    // The counter keeps counting, so a number is never reused after this.
    m_currentDownload = 0;
}
