//===- effects/FirebaseStorageManager.h - The style-model store ------------===//
//
// Given a style's name, answers the local file of its model: a file "<name>.mlmodel"
// already in Documents at once, on the caller's queue; otherwise the object of that
// name at the root of the configured storage bucket is downloaded into Documents
// and the answer comes on the main queue when the download ends, fails, finds no
// connection, or receives nothing for five seconds (on the dispatch clock). Each
// answer carries a status; the store serves one request at a time, and a newer
// request takes over the pending one, whose answer closure is then never called.
//
// The store's state lives on the main queue: a request from another queue does its
// bookkeeping there synchronously, then answers a cached file on its own queue.
//
// A download goes into a temporary file beside its target and takes the model's
// name only once it has succeeded, so a failed, cancelled, timed-out or interrupted
// download never leaves a file that a later request would take for the model. A
// download that a newer request superseded, or that an answer ended, is cancelled
// and its events answer nothing: they only set the status and write their console
// line. Downloaded models are never deleted.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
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

    static FirebaseStorageManager& shared();

    void loadMLModel(const std::string& name, OnFilterLoaded onFilterLoaded);

    // A store of its own, for tests; the program uses shared(). Events of its
    // downloads that arrive after it is gone are dropped.
    static std::shared_ptr<FirebaseStorageManager> make();
    FirebaseStorageManager() = default;

private:
    using DownloadCompletion = std::function<void(std::optional<foundation::Url>)>;
    // What a request must still do on its caller's queue once the bookkeeping ends.
    using CallerAnswer = std::function<void()>;

    std::optional<foundation::Url> localModelURL(const std::string& name) const;
    CallerAnswer downloadModel(const std::string& fileName, DownloadCompletion completion);
    void checkConnection(std::uint64_t download);
    void restartTimeOut(std::uint64_t download);
    void reset();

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
};

// Kept beside the store for the phone platform's layout; it has no members and
// nothing uses it.
class NetworkValidator {};
