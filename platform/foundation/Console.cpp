#include "platform/foundation/Console.h"

#include "platform/foundation/Home.h"

#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace foundation {

namespace {

// One lock orders the stderr mirror, the log file and every capture's lines.
std::mutex consoleMutex;
std::vector<ConsoleCapture*> activeCaptures;

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const auto count = ::write(fd, text.data(), text.size());
        if (count <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void appendToLog(std::string_view text) {
    const auto log = homeSubdirectory("Logs") / "console.log";
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    writeAll(fd, text);
    ::close(fd);
}

} // namespace

void consolePrint(std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    std::lock_guard lock(consoleMutex);
    if (activeCaptures.empty())
        writeAll(STDERR_FILENO, text);
    for (auto* capture : activeCaptures)
        capture->m_lines.emplace_back(line);
    appendToLog(text);
}

ConsoleCapture::ConsoleCapture() {
    std::lock_guard lock(consoleMutex);
    activeCaptures.push_back(this);
}

ConsoleCapture::~ConsoleCapture() {
    std::lock_guard lock(consoleMutex);
    activeCaptures.erase(std::find(activeCaptures.begin(), activeCaptures.end(), this));
}

std::vector<std::string> ConsoleCapture::lines() const {
    std::lock_guard lock(consoleMutex);
    return m_lines;
}

} // namespace foundation
