/*
 * Resolves object paths below a bucket and streams one object into a local file, either by copying
 * from a folder on a detached worker thread or through an HTTP download, depending on the bucket's
 * scheme. Both paths send every event through DownloadTask::post onto the storage's callback
 * queue, where deliver records the first success or failure as the task's end and hands the event
 * to the observers of its status. cancel sets an atomic flag that the copy loop polls, and it also
 * cancels the HTTP transfer once setTransfer has stored it. fetchObject checks the flag again
 * after storing the transfer, so a cancel that races the start is not lost.
 */
#include "platform/net/Storage.h"

#include "platform/backend/BackendCore.h"
#include "platform/dispatch/Queue.h"
#include "platform/net/HttpClient.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

namespace {

using foundation::Error;
using foundation::ErrorKind;

// Generous real-time safety nets; how long a person waits is the caller's business.
constexpr double httpTimeout = 600;
constexpr double httpStallTimeout = 60;
constexpr std::size_t copyChunkBytes = 256 * 1024;

// Errors are ignored, so removing a file that was never created is harmless.
void removeFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// One download: holds its observers and hands every event to the callback queue.
class DownloadTask final : public StorageDownloadTask,
                           public std::enable_shared_from_this<DownloadTask> {
public:
    // The destination is empty when write was given a non-file URL; such a task only ever posts a
    // failure.
    DownloadTask(dispatch::Queue& queue, std::filesystem::path destination)
        : m_queue(queue), m_destination(std::move(destination)) {}

    // The observer is kept even after the end, but only an end of the same status is replayed, on
    // the queue. A progress observer added late gets nothing.
    void observe(StorageTaskStatus status, Observer observer) override {
        std::optional<StorageTaskSnapshot> ended;
        {
            std::lock_guard lock(m_mutex);
            m_observers.emplace(status, observer);
            if (m_end && m_end->status == status)
                ended = m_end;
        }
        if (ended)
            m_queue.async(
                [observer = std::move(observer), snapshot = *ended] { observer(snapshot); });
    }

    // The flag is set before the transfer is read under the lock. Either this call sees the
    // transfer, or fetchObject sees the flag after setTransfer, so one of them cancels it.
    void cancel() override {
        m_cancelled = true;
        std::shared_ptr<HttpTask> transfer;
        {
            std::lock_guard lock(m_mutex);
            transfer = m_transfer;
        }
        if (transfer)
            transfer->cancel();
    }

    bool isCancelled() const { return m_cancelled; }
    void setTransfer(std::shared_ptr<HttpTask> transfer) {
        std::lock_guard lock(m_mutex);
        m_transfer = std::move(transfer);
    }

    // Delivers an event on the callback queue; the first success or failure ends the
    // task and later events are dropped.
    void post(StorageTaskSnapshot snapshot) {
        // The lambda holds a shared_ptr, which keeps the task alive until delivery even if the
        // caller has dropped it. This needs the task to be owned by a shared_ptr, as write makes
        // it.
        m_queue.async([self = shared_from_this(), snapshot = std::move(snapshot)] {
            self->deliver(snapshot);
        });
    }

private:
    // A cancel() that came before the end is delivered wins over a success that was
    // already on its way, so a cancelled task never reports a file.
    void deliver(StorageTaskSnapshot snapshot) {
        // The file is removed here, on the queue, before the failure is delivered, so observers of
        // the failure find nothing at the path.
        if (m_cancelled && snapshot.status == StorageTaskStatus::success) {
            removeFile(m_destination);
            snapshot = {StorageTaskStatus::failure, snapshot.completedBytes, snapshot.totalBytes,
                        Error(ErrorKind::cancelled, "the download was cancelled")};
        }
        std::vector<Observer> observers;
        {
            std::lock_guard lock(m_mutex);
            // Everything after the end is dropped. Events reach this point in the order they were
            // posted, so progress posted before the end is still delivered.
            if (m_end)
                return;
            if (snapshot.status != StorageTaskStatus::progress) {
                m_end = snapshot;
                // Dropping the transfer at the end means a later cancel() has nothing to forward
                // to. It also releases the reference the task held.
                m_transfer.reset();
            }
            const auto [first, last] = m_observers.equal_range(snapshot.status);
            for (auto it = first; it != last; ++it)
                observers.push_back(it->second);
        }
        // Observers run outside the lock, so one may call observe or cancel on this task without
        // deadlocking.
        for (const auto& observer : observers)
            observer(snapshot);
    }

    dispatch::Queue& m_queue;
    const std::filesystem::path m_destination;
    std::atomic<bool> m_cancelled = false;
    std::mutex m_mutex;
    std::multimap<StorageTaskStatus, Observer> m_observers;
    std::optional<StorageTaskSnapshot> m_end;
    std::shared_ptr<HttpTask> m_transfer;
};

StorageTaskSnapshot failure(Error error, std::uint64_t completed = 0, std::uint64_t total = 0) {
    return {StorageTaskStatus::failure, completed, total, std::move(error)};
}

// Copies a bucket folder's object in chunks, on a worker thread.
Error tooLarge(const std::string& objectPath, std::uint64_t maxSize) {
    return {ErrorKind::tooLarge,
            "Object " + objectPath + " is longer than " + std::to_string(maxSize) + " bytes."};
}

// The thread is detached and owns copies of its arguments plus a reference to the task, so it can
// outlive the caller of write.
void copyObject(const std::shared_ptr<DownloadTask>& task, std::filesystem::path source,
                std::filesystem::path destination, std::string objectPath, std::uint64_t maxSize) {
    std::thread([task, source = std::move(source), destination = std::move(destination),
                 objectPath = std::move(objectPath), maxSize] {
        std::error_code error;
        // A missing path and a directory both fail the same way, as notFound.
        if (!std::filesystem::is_regular_file(source, error)) {
            task->post(failure({ErrorKind::notFound, "Object " + objectPath + " does not exist."}));
            return;
        }
        const std::uint64_t total = std::filesystem::file_size(source, error);
        // The declared size is checked before anything is opened, so an oversized object leaves no
        // file behind.
        if (total > maxSize) {
            task->post(failure(tooLarge(objectPath, maxSize), 0, total));
            return;
        }
        std::FILE* in = std::fopen(source.c_str(), "rb");
        // The destination is opened only after the source opens. The message then names whichever
        // fopen failed, using its errno.
        std::FILE* out = in ? std::fopen(destination.c_str(), "wb") : nullptr;
        if (!in || !out) {
            const Error cause{ErrorKind::io,
                              (in ? destination : source).string() + ": " + std::strerror(errno)};
            if (in)
                std::fclose(in);
            task->post(failure(cause, 0, total));
            return;
        }
        std::vector<char> chunk(copyChunkBytes);
        std::uint64_t copied = 0;
        std::optional<Error> problem;
        while (!problem) {
            // Checked before each chunk, so a cancel stops the copy within at most one chunk of
            // work.
            if (task->isCancelled()) {
                problem =
                    Error(ErrorKind::cancelled, "the download of " + objectPath + " was cancelled");
                break;
            }
            const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), in);
            // A zero read without an error flag is end of file and ends the loop with no problem.
            if (read == 0) {
                if (std::ferror(in))
                    problem = Error(ErrorKind::io, source.string() + ": " + std::strerror(errno));
                break;
            }
            // A file still growing while it is copied is held to the same limit.
            if (read > maxSize - copied) {
                problem = tooLarge(objectPath, maxSize);
                break;
            }
            if (std::fwrite(chunk.data(), 1, read, out) != read) {
                problem = Error(ErrorKind::io, destination.string() + ": " + std::strerror(errno));
                break;
            }
            copied += read;
            // totalBytes stays the size measured before copying, even if the file changes
            // meanwhile.
            task->post({StorageTaskStatus::progress, copied, total, std::nullopt});
        }
        std::fclose(in);
        // fclose can report a buffered write that failed. Its error replaces nothing when an
        // earlier problem is already set, so the first cause is kept.
        if (std::fclose(out) != 0 && !problem)
            problem = Error(ErrorKind::io, destination.string() + ": " + std::strerror(errno));
        if (problem) {
            // The partial destination goes on every failure, cancellation included, so no
            // incomplete file is left at the path.
            removeFile(destination);
            task->post(failure(*problem, copied, total));
            return;
        }
        task->post({StorageTaskStatus::success, copied, total, std::nullopt});
    }).detach();
}

void fetchObject(const std::shared_ptr<DownloadTask>& task, const foundation::Url& bucket,
                 const std::filesystem::path& destination, const std::string& objectPath,
                 std::uint64_t maxSize, dispatch::Queue& queue) {
    foundation::Url url = bucket;
    std::size_t start = 0;
    // The loop splits on '/'. Using <= also takes the piece after the last slash, so "a/b" appends
    // "a" then "b". Paths built by child contain no empty pieces.
    while (start <= objectPath.size()) {
        const auto slash = objectPath.find('/', start);
        const auto end = slash == std::string::npos ? objectPath.size() : slash;
        url = url.appendingPathComponent(objectPath.substr(start, end - start));
        start = end + 1;
    }
    // The transfer keeps the task until it ends, so that a cancelled task still
    // reports its end. Both handlers run on the callback queue.
    auto transfer = HttpClient::download(
        {.url = url.absoluteString(),
         .timeout = httpTimeout,
         .stallTimeout = httpStallTimeout,
         .maxBodyBytes = maxSize},
        destination,
        {.onProgress =
             [task](const HttpProgress& p) {
                 // p.expectedBytes is passed through as totalBytes as is.
                 task->post(
                     {StorageTaskStatus::progress, p.receivedBytes, p.expectedBytes, std::nullopt});
             },
         .onCompletion =
             [task](foundation::Result<HttpResponse> result) {
                 // A failed transfer reports no byte counts; a success reports the body's length
                 // as both completed and total.
                 if (!result.ok())
                     task->post(failure(std::move(result).error()));
                 else
                     task->post({StorageTaskStatus::success, result.value().bodyBytes,
                                 result.value().bodyBytes, std::nullopt});
             }},
        &queue);
    task->setTransfer(transfer);
    // This closes the race in which cancel() ran before setTransfer stored the transfer.
    if (task->isCancelled())
        transfer->cancel();
}

} // namespace

// Empty pieces are skipped, so leading, trailing and doubled slashes vanish. Example: "models"
// with "/v2//a.mlmodel/" gives "models/v2/a.mlmodel". From the root "", no slash is put in front.
StorageReference StorageReference::child(const std::string& path) const {
    std::string joined = m_path;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string::npos ? path.size() : slash;
        if (end > start) {
            if (!joined.empty())
                joined += '/';
            joined += path.substr(start, end - start);
        }
        start = end + 1;
    }
    return {m_storage, joined};
}

// The task binds the callback queue current at this call, so setCallbackQueue affects only later
// writes. Every rejection is posted as a failure event rather than returned, in the order the
// checks run here.
std::shared_ptr<StorageDownloadTask> StorageReference::write(const foundation::Url& localFile,
                                                             std::uint64_t maxSize) const {
    dispatch::Queue& queue = m_storage->callbackQueue();
    auto task = std::make_shared<DownloadTask>(
        queue, localFile.isFileURL() ? localFile.filePath() : std::filesystem::path());
    const auto& bucket = m_storage->bucket();
    if (!localFile.isFileURL())
        task->post(failure(
            {ErrorKind::invalidInput, "downloads go to files, not " + localFile.absoluteString()}));
    else if (!bucket)
        task->post(failure({ErrorKind::notFound, "no storage bucket is configured"}));
    else if (m_path.empty())
        task->post(failure({ErrorKind::invalidInput, "the bucket's root is not an object"}));
    else if (bucket->isFileURL())
        copyObject(task, bucket->filePath() / m_path, localFile.filePath(), m_path, maxSize);
    else if (bucket->scheme() == "http" || bucket->scheme() == "https")
        fetchObject(task, *bucket, localFile.filePath(), m_path, maxSize, queue);
    else
        task->post(
            failure({ErrorKind::unsupported, "buckets are file, http or https addresses, not " +
                                                 bucket->absoluteString()}));
    // The task is returned even when it has already failed. Observers added now still receive the
    // failure, either from the queue or by replay in observe.
    return task;
}

std::shared_ptr<Storage> Storage::storage() {
    const auto options = backend::BackendCore::options();
    // With no options or no bucket in them, every write fails with notFound.
    return forBucket(options ? options->storageBucket : std::nullopt);
}

std::shared_ptr<Storage> Storage::forBucket(std::optional<foundation::Url> bucket) {
    return std::make_shared<Storage>(std::move(bucket));
}

// Callbacks go to the main queue until setCallbackQueue changes them.
Storage::Storage(std::optional<foundation::Url> bucket)
    : m_bucket(std::move(bucket)), m_callbackQueue(&dispatch::mainQueue()) {
}

StorageReference Storage::reference() const {
    // shared_from_this requires the storage to be owned by a shared_ptr, as storage() and
    // forBucket make it.
    return {shared_from_this(), ""};
}

dispatch::Queue& Storage::callbackQueue() const {
    return *m_callbackQueue;
}

void Storage::setCallbackQueue(dispatch::Queue& queue) {
    m_callbackQueue = &queue;
}

} // namespace net
