/*
 * Appends one line to a file under Logs/, opening and closing the file on each call.
 */
#include "platform/foundation/LogFile.h"

#include "platform/foundation/Home.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace foundation {

void appendLogLine(std::string_view fileName, std::string_view line) {
    const auto path = homeSubdirectory("Logs") / std::string(fileName);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string text(line);
    text.push_back('\n');
    std::string_view rest = text;
    // The loop is needed because write may take fewer bytes than asked; a failed or zero-byte
    // write drops the rest of the line.
    while (!rest.empty()) {
        const auto count = ::write(fd, rest.data(), rest.size());
        if (count <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(count));
    }
    ::close(fd);
}

} // namespace foundation
