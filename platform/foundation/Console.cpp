#include "platform/foundation/Console.h"

#include "platform/foundation/LogFile.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>

namespace foundation {

namespace {

// One lock orders the stderr mirror, the log file and every capture's lines.
// Never destroyed: threads the program does not own (transfers, cameras) may
// still print while the static objects are destroyed.
struct ConsoleState {
    std::mutex mutex;
    std::vector<ConsoleCapture*> activeCaptures;
    // Set once the static objects the log file's path is made from may be gone.
    bool logFileClosed = false;
};

ConsoleState& console() {
    static auto* const state = new ConsoleState;
    return *state;
}

// Made at the first line, after the home folder's statics, so it is destroyed
// before them: from then on lines go to stderr only.
struct LogFileLifetime {
    LogFileLifetime() = default;
    ~LogFileLifetime() {
        std::lock_guard lock(console().mutex);
        console().logFileClosed = true;
    }
    LogFileLifetime(const LogFileLifetime&) = delete;
    LogFileLifetime& operator=(const LogFileLifetime&) = delete;
};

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
    static const LogFileLifetime logFileLifetime;
    std::string text(line);
    text.push_back('\n');
    ConsoleState& state = console();
    std::lock_guard lock(state.mutex);
    if (state.activeCaptures.empty())
        writeAll(STDERR_FILENO, text);
    for (auto* capture : state.activeCaptures)
        capture->m_lines.emplace_back(line);
    if (!state.logFileClosed)
        appendLogLine("console.log", line);
}

ConsoleCapture::ConsoleCapture() {
    std::lock_guard lock(console().mutex);
    console().activeCaptures.push_back(this);
}

ConsoleCapture::~ConsoleCapture() {
    std::lock_guard lock(console().mutex);
    auto& captures = console().activeCaptures;
    captures.erase(std::find(captures.begin(), captures.end(), this));
}

std::vector<std::string> ConsoleCapture::lines() const {
    std::lock_guard lock(console().mutex);
    return m_lines;
}

} // namespace foundation
