//===- platform/photos/FolderLock.h - Who else has the library open --------===//
//
// Every open library holds a shared lock on Photos/.lock (flock(2), which the
// kernel releases when a process ends, however it ends). A library that finds
// itself the only holder may tidy the folder: nobody else can be half-way
// through writing an original there.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>

namespace photos::detail {

class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& lockFile);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether no other holder had the lock when it was taken.
    bool wasAlone() const { return m_wasAlone; }

private:
    int m_fd;
    bool m_wasAlone = false;
};

} // namespace photos::detail
