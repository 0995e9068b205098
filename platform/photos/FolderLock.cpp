#include "platform/photos/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace photos::detail {

namespace {

using foundation::Error;
using foundation::ErrorKind;

int lockRetryingInterrupts(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

Error lockError(const std::filesystem::path& lockFile, const char* what) {
    const int cause = errno;
    return {cause == EACCES || cause == EPERM || cause == EROFS ? ErrorKind::permissionDenied
                                                                : ErrorKind::io,
            std::string("Photos: cannot ") + what + " the library lock " + lockFile.string() +
                ": " + std::strerror(cause)};
}

} // namespace

foundation::Result<std::unique_ptr<FolderLock>>
FolderLock::take(const std::filesystem::path& lockFile) {
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file that exists can be locked through a read-only descriptor too.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return lockError(lockFile, "open");
    const bool exclusive = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!exclusive && lockRetryingInterrupts(fd, LOCK_SH) != 0) {
        auto error = lockError(lockFile, "take");
        ::close(fd);
        return error;
    }
    return std::make_unique<FolderLock>(ConstructionKey{}, fd, exclusive);
}

FolderLock::FolderLock(ConstructionKey, int fd, bool exclusive) : m_fd(fd), m_exclusive(exclusive) {
}

FolderLock::~FolderLock() {
    ::close(m_fd);
}

void FolderLock::share() {
    if (!m_exclusive)
        return;
    // Linux converts by dropping the exclusive lock first, so another library may
    // take it exclusively in between; this one then waits for its upkeep to end.
    lockRetryingInterrupts(m_fd, LOCK_SH);
    m_exclusive = false;
}

} // namespace photos::detail
