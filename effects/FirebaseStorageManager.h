//===- effects/FirebaseStorageManager.h - The style-model store ------------===//
//
// Given a style's name, answers the local file of its model: a file "<name>.mlmodel"
// already in Documents at once, on the caller's queue; otherwise the object of that
// name at the root of the configured storage bucket is downloaded into Documents
// and the answer comes on the main queue when the download ends, fails, finds no
// connection, or receives nothing for five seconds (on the dispatch clock). Each
// answer carries a status; the store serves one request at a time, and a newer
// request takes over the pending one, whose answer closure is then never called.
// A name that is no style is answered at once with DownloadFailed.
//
// The store's state lives on the main queue: a request from another queue does its
// bookkeeping there synchronously, then answers a cached file on its own queue.
//
// Nothing from the bucket is trusted. A download goes into a partial file beside
// its target (PartialDownloads.h), is stopped past maximumModelBytes, and takes the
// model's name only once it has succeeded and the model has been tried
// (ml::tryModelFile(): proven to be a model of the style's input and output names
// and size, then compiled and run once in a helper process, on a worker queue).
// So a failed, cancelled, timed-out, interrupted or refused download never leaves
// a file that a later request would take for the model. A cached model is answered
// as it is (compiling proves it again before the runtime reads it); one that a
// caller could not compile or load is set aside through setModelAside(), renamed
// "<name>.mlmodel.refused" (or ".refused-2", ...) with a console line, so the next
// request fetches the model once more. Partial files that a process left when it
// died are removed when the store serves its first request. Downloaded models are
// never deleted.
//
// A download that a newer request superseded, or that an answer ended, is cancelled
// and its events answer nothing: they only set the status and write their console
// line.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
#include "platform/ml/ModelTrial.h"
#include "platform/net/Storage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dispatch {
class Timer;
}

class FirebaseStorageManager : public std::enable_shared_from_this<FirebaseStorageManager> {
public:
    enum class LoadMLModelStatus {
        DownloadFailed,
        DownloadTimeOut,
        DownloadSuccess,
        ModelExisted,
        NoInternetConnection,
    };

    using OnFilterLoaded = std::function<void(std::optional<foundation::Url>, LoadMLModelStatus)>;

    // Seconds without progress after which a download answers DownloadTimeOut.
    static constexpr double inactivityTimeOut = 5.0;
    // The longest model downloaded: far above the largest style model (under 0.4 MB).
    static constexpr std::uint64_t maximumModelBytes = 64ull << 20;

    static FirebaseStorageManager& shared();

    void loadMLModel(const std::string& name, OnFilterLoaded onFilterLoaded);

    // Renames a model of Documents that proved unusable out of the way, with a
    // console line giving `reason`; the store then downloads it again when next
    // asked. Files outside Documents are left alone.
    static void setModelAside(const foundation::Url& model, const std::string& reason);

    // A store of its own, for tests; the program uses shared(). Events of its
    // downloads that arrive after it is gone are dropped.
    static std::shared_ptr<FirebaseStorageManager> make();
    FirebaseStorageManager() = default;

private:
    using DownloadCompletion = std::function<void(std::optional<foundation::Url>)>;
    // What a request must still do on its caller's queue once the bookkeeping ends.
    using CallerAnswer = std::function<void()>;

    std::optional<foundation::Url> localModelURL(const std::string& name) const;
    CallerAnswer downloadModel(const std::string& fileName, const ml::ModelExpectation& expected,
                               DownloadCompletion completion);
    // Ends the request at once; the answer runs on the caller's queue.
    CallerAnswer answerAtOnce(std::optional<foundation::Url> url);
    void removeStalePartialsOnce();
    void checkConnection(std::uint64_t download);
    void restartTimeOut(std::uint64_t download);
    void reset();

    // Tries the arrived model on a worker queue, then accepts or refuses it.
    void downloadArrived(std::uint64_t download, const std::filesystem::path& partial,
                         const std::filesystem::path& target, const ml::ModelExpectation& expected);
    void downloadSucceeded(std::uint64_t download, const std::filesystem::path& partial,
                           const std::filesystem::path& target);
    void downloadFailed(std::uint64_t download);
    void timedOut(std::uint64_t download);
    // Sets the status and, for the current download only, answers.
    void answerDownload(std::uint64_t download, LoadMLModelStatus status,
                        std::optional<foundation::Url> url);

    // Main queue only.
    DownloadCompletion m_onDownloadFilterCompleteHandler;
    OnFilterLoaded m_onFilterLoaded;
    std::shared_ptr<dispatch::Timer> m_requestTimeOut;
    std::shared_ptr<net::StorageDownloadTask> m_downloadMLModelTask;
    LoadMLModelStatus m_loadMLModelStatus = LoadMLModelStatus::ModelExisted;
    // Numbers the downloads; only the latest one's events may answer.
    std::uint64_t m_currentDownload = 0;
    std::uint64_t m_downloadCount = 0;
    bool m_removedStalePartials = false;
};

// Kept beside the store for the phone platform's layout; it has no members and
// nothing uses it.
class NetworkValidator {};
