#include "platform/foundation/Console.h"

#include "platform/foundation/LogFile.h"

#include <algorithm>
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

} // namespace

void consolePrint(std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    std::lock_guard lock(consoleMutex);
    if (activeCaptures.empty())
        writeAll(STDERR_FILENO, text);
    for (auto* capture : activeCaptures)
        capture->m_lines.emplace_back(line);
    appendLogLine("console.log", line);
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
