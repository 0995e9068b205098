// Feeds arbitrary bytes to the reader of tour scripts. A finding is any crash,
// hang, sanitizer report or leak, or a tour whose steps point at lines the
// script does not have (the runner names them in its messages).
#include "shell/TourScript.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tour = shell::parseTour(text, "fuzzed.tour");
    if (!tour)
        return 0;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    for (const auto& step : tour.value().steps)
        if (step.line < 1 || step.line > lines)
            std::abort();
    return 0;
}
