/*
 * Names partial downloads after their target, the current process id and a caller's number, and
 * sweeps a folder of the partial files whose owning process is gone. owner() parses a name back
 * into its process id, and isRunning() decides whether that process is still alive.
 */
#include "platform/net/PartialDownloads.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <string_view>
#include <unistd.h>

namespace net {

namespace {

constexpr std::string_view marker = ".download-";

// The process a partial file's name names, or 0 when the name is not one.
pid_t owner(std::string_view name) {
    const auto at = name.rfind(marker);
    // A name that begins with the marker has no target before it, so it is not a partial file.
    if (at == std::string_view::npos || at == 0)
        return 0;
    const auto rest = name.substr(at + marker.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size())
        return 0;
    pid_t process = 0;
    // For "a.onnx.download-4242-7", rest is "4242-7": the digits before the first dash give 4242,
    // and the tail "7" must parse whole, or the name is rejected.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, process);
    if (error != std::errc() || end != rest.data() + dash || process <= 0)
        return 0;
    std::uint64_t number = 0;
    const auto tail = rest.substr(dash + 1);
    const auto [tailEnd, tailError] =
        std::from_chars(tail.data(), tail.data() + tail.size(), number);
    if (tailError != std::errc() || tailEnd != tail.data() + tail.size())
        return 0;
    return process;
}

bool isRunning(pid_t process) {
    // Signal 0 only checks for the process; EPERM means the process exists under another user, so
    // its file is kept.
    return process == ::getpid() || ::kill(process, 0) == 0 || errno == EPERM;
}

} // namespace

std::filesystem::path partialDownloadPath(const std::filesystem::path& target,
                                          std::uint64_t number) {
    return target.parent_path() / (target.filename().string() + std::string(marker) +
                                   std::to_string(::getpid()) + "-" + std::to_string(number));
}

std::size_t removeStalePartialDownloads(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    // If the folder cannot be read, this overload yields an empty range and nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored))
            continue;
        const pid_t process = owner(entry.path().filename().string());
        if (process == 0 || isRunning(process))
            continue;
        if (std::filesystem::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

} // namespace net
