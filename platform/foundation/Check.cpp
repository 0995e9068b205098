/*
 * Formats the failure into a fixed stack buffer, writes it to standard error with one raw write,
 * then aborts.
 */
#include "platform/foundation/Check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace foundation {

void checkFailed(const char* file, int line, const char* condition, const char* message) noexcept {
    std::array<char, 1024> text{};
    const int length = std::snprintf(text.data(), text.size(), "%s:%d: check failed: %s (%s)\n",
                                     file, line, condition, message);
    if (length > 0) {
        // snprintf answers the untruncated length, so a 1500-character message is cut to the 1023
        // bytes before the terminator.
        const auto size = std::min(static_cast<std::size_t>(length), text.size() - 1);
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), size);
    }
    std::abort();
}

} // namespace foundation
