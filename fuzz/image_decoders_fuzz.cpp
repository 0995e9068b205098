// Feeds arbitrary bytes to every image decoder and header reader, the way a
// photo from anywhere reaches them, and re-encodes what decodes. A finding is
// any crash, hang, sanitizer report or leak.
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/ImageHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace graphics;
    const std::span<const std::uint8_t> bytes(data, size);
    // Small enough that a valid but huge header cannot exhaust the fuzzer's memory.
    constexpr std::uint64_t limit = 4'000'000;

    const auto full = decodeImage(bytes, {.pixelLimit = limit});
    // Any answer is fine here, success or a refusal: only how it is reached counts.
    (void)decodeImage(bytes, {.pixelLimit = limit, .minimumPixelSize = Size{17, 13}});
    (void)readImageHeader(bytes, limit);
    if (full && full.value()->bitmap()->width() * full.value()->bitmap()->height() <= 65536) {
        (void)encodePng(*full.value());
        (void)encodeJpeg(*full.value(), 0.5);
    }
    return 0;
}
