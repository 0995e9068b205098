//===- platform/photos/FolderLock.h - Who else has the library open --------===//
//
// Every open library holds a lock on Photos/.lock (flock(2), which the kernel
// releases when a process ends, however it ends). A library that finds nobody
// else holding it keeps it exclusively while it tidies and recovers the folder
// (LibraryUpkeep.h), then shares it. Any other library takes it shared, waiting
// while one holds it exclusively, so no change is ever half-way through while
// the folder is tidied.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <memory>

namespace photos::detail {

class FolderLock {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // Exclusive when no other holder had the lock, shared otherwise.
    static foundation::Result<std::unique_ptr<FolderLock>>
    take(const std::filesystem::path& lockFile);

    FolderLock(ConstructionKey, int fd, bool exclusive);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isExclusive() const { return m_exclusive; }
    // Lets the libraries waiting for the folder in.
    void share();

private:
    int m_fd;
    bool m_exclusive;
};

} // namespace photos::detail
