//===- platform/net/Storage.h - The cloud object-storage client ------------===//
//
// Objects live in a bucket, named by paths from its root. The bucket is an address:
//  - file:///some/folder: a folder on this machine (the bundle's own bucket, which
//    makes the program work offline out of the box);
//  - http(s)://host/prefix: objects are fetched with GET from prefix/<path>.
//
// Storage::storage() is the default instance, on the bucket of the configured
// backend core ("storage_bucket" in BackendService-Info.json). A reference names an
// object; write(toFile:maxSize:) starts a download task that streams the object into
// a local file, never holding it whole in memory, and fails with `tooLarge` as soon
// as the object turns out longer than the caller's limit (announced or not, so a
// server that never stops sending is stopped there):
//
//     auto task = net::Storage::storage()->reference().child("a.mlmodel")
//                     .write(foundation::Url::fileURL(path), 64 << 20);
//     task->observe(net::StorageTaskStatus::progress, [](const auto& s) { ... });
//     task->observe(net::StorageTaskStatus::success, [](const auto& s) { ... });
//     task->observe(net::StorageTaskStatus::failure, [](const auto& s) { ... });
//
// Events arrive on the storage's callback queue, the main queue unless set
// otherwise. A task ends with exactly one success or failure event; an observer of
// those added after the end still receives it. cancel() ends a task that has not
// yet delivered its end with a failure of kind `cancelled` (when called on the
// callback queue, even if the transfer had just finished). After a failure nothing
// is left at the file's path.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dispatch {
class Queue;
}

namespace net {

enum class StorageTaskStatus { progress, success, failure };

struct StorageTaskSnapshot {
    StorageTaskStatus status = StorageTaskStatus::progress;
    std::uint64_t completedBytes = 0;
    // 0 while the object's size is unknown.
    std::uint64_t totalBytes = 0;
    // Set for a failure.
    std::optional<foundation::Error> error;
};

class StorageDownloadTask {
public:
    virtual ~StorageDownloadTask() = default;
    using Observer = std::function<void(const StorageTaskSnapshot&)>;
    virtual void observe(StorageTaskStatus status, Observer observer) = 0;
    virtual void cancel() = 0;
};

class Storage;

class StorageReference {
public:
    // The reference to `path` below this one; slashes separate levels.
    StorageReference child(const std::string& path) const;
    // The object's path from the bucket's root, "" for the root.
    const std::string& fullPath() const { return m_path; }
    std::shared_ptr<StorageDownloadTask> write(const foundation::Url& localFile,
                                               std::uint64_t maxSize) const;

private:
    friend class Storage;
    StorageReference(std::shared_ptr<const Storage> storage, std::string path)
        : m_storage(std::move(storage)), m_path(std::move(path)) {}

    std::shared_ptr<const Storage> m_storage;
    std::string m_path;
};

class Storage : public std::enable_shared_from_this<Storage> {
public:
    // The instance on the configured core's bucket. Without a configured bucket every
    // download fails with a message saying so.
    static std::shared_ptr<Storage> storage();
    static std::shared_ptr<Storage> forBucket(std::optional<foundation::Url> bucket);

    const std::optional<foundation::Url>& bucket() const { return m_bucket; }
    StorageReference reference() const;

    dispatch::Queue& callbackQueue() const;
    // `queue` must be serial and outlive the storage's tasks.
    void setCallbackQueue(dispatch::Queue& queue);

    explicit Storage(std::optional<foundation::Url> bucket);

private:
    std::optional<foundation::Url> m_bucket;
    dispatch::Queue* m_callbackQueue;
};

} // namespace net
