#include "platform/foundation/DataFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace foundation {

namespace {

ErrorKind kindOfFailure(int code) {
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::notFound;
    case EACCES:
    case EPERM:
        return ErrorKind::permissionDenied;
    case EFBIG:
        return ErrorKind::tooLarge;
    default:
        return ErrorKind::io;
    }
}

Error systemError(const std::string& what, const std::filesystem::path& path, int code) {
    return Error{kindOfFailure(code), what + " " + path.string() + ": " + std::strerror(code)};
}

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "another kind of file";
}

// Closes the descriptor when the scope ends, whatever path the function takes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now and reports the result: on some file systems a failed write
    // surfaces only at close.
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

int writeFully(int fd, const Data& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const auto count = ::write(fd, data.data() + written, data.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return systemError("Cannot open", path, errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return systemError("Cannot inspect", path, errno);
    if (!S_ISREG(status.st_mode))
        return Error{ErrorKind::unsupported, "Cannot read " + path.string() + ": " +
                                                 kindOfFile(status.st_mode) +
                                                 ", not a regular file"};
    const auto tooLarge = [&] {
        return Error{ErrorKind::tooLarge, "File " + path.string() + " is larger than " +
                                              std::to_string(maxBytes) + " bytes"};
    };
    if (static_cast<std::size_t>(status.st_size) > maxBytes)
        return tooLarge();

    // The size may change while reading (a file still being written): read until
    // the end, but never more than one byte past the limit, whatever the size said.
    const std::size_t readLimit =
        maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    std::vector<std::uint8_t> bytes(
        std::min(static_cast<std::size_t>(status.st_size) + 1, readLimit));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled == readLimit)
                break;
            bytes.resize(std::min(std::max<std::size_t>(filled * 2, 4096), readLimit));
        }
        const auto count = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return systemError("Cannot read", path, errno);
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    if (filled > maxBytes)
        return tooLarge();
    bytes.resize(filled);
    return Data(std::move(bytes));
}

Result<void> writeAtomically(const std::filesystem::path& path, const Data& data) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporaryName = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return systemError("Cannot create a temporary file in", folder, errno);

    const auto fail = [&](const char* what, int code) {
        ::unlink(temporaryName.c_str());
        return Result<void>(systemError(what, path, code));
    };
    if (const int code = writeFully(fd.get(), data); code != 0)
        return fail("Cannot write", code);
    if (::fsync(fd.get()) != 0)
        return fail("Cannot flush", errno);
    // mkstemp makes the file private to its owner; a saved file is as readable as
    // one written the ordinary way.
    ::fchmod(fd.get(), 0644);
    if (fd.close() != 0)
        return fail("Cannot close", errno);
    if (::rename(temporaryName.c_str(), path.c_str()) != 0)
        return fail("Cannot rename a temporary file to", errno);
    syncFolder(folder);
    return {};
}

} // namespace foundation
