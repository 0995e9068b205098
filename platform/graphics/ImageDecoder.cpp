/*
 * Detects the image format from the leading bytes, checks the input and hands it to the matching
 * backend together with a pixel limit. That limit comes from the options or from a process-wide
 * atomic setting. Files are read first and their read errors reclassified. Helpers size a
 * decoder's working memory from a pixel limit, pick a JPEG reduction for a wanted size, and reject
 * header dimensions that are zero or over the limit.
 */
#include "platform/graphics/ImageDecoder.h"

#include "platform/foundation/DataFiles.h"
#include "platform/graphics/DecoderBackends.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace graphics {

namespace {

// Atomic so any thread may read or change the limit; a per-call pixelLimit in the options takes
// precedence.
std::atomic<std::uint64_t> processPixelLimit{defaultDecodePixelLimit};

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t offset, const char* magic) {
    // The length comes from strlen, so a magic string cannot contain a zero byte.
    const std::size_t length = std::strlen(magic);
    // The size check comes first so memcmp never reads past the data.
    return bytes.size() >= offset + length &&
           std::memcmp(bytes.data() + offset, magic, length) == 0;
}

} // namespace

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "\xFF\xD8\xFF"))
        return ImageFormat::jpeg;
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n"))
        return ImageFormat::png;
    // Both tags must match, the second at offset 8.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return ImageFormat::webp;
    return ImageFormat::unknown;
}

std::uint64_t decodePixelLimit() {
    return processPixelLimit.load();
}

void setDecodePixelLimit(std::uint64_t pixels) {
    processPixelLimit.store(pixels);
}

foundation::Result<ImagePtr> decodeImage(std::span<const std::uint8_t> bytes,
                                         const DecodeOptions& options) {
    if (bytes.empty())
        return foundation::Error{foundation::ErrorKind::empty, "the image data is empty"};
    // Written as !(scale > 0) so NaN fails too; isfinite rejects infinity.
    if (!(options.scale > 0) || !std::isfinite(options.scale))
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "the image scale must be positive"};
    const std::uint64_t limit = options.pixelLimit.value_or(decodePixelLimit());
    switch (detectImageFormat(bytes)) {
    case ImageFormat::jpeg:
        return detail::decodeJpeg(bytes, options, limit);
    case ImageFormat::png:
        return detail::decodePng(bytes, options, limit);
    case ImageFormat::webp:
        return detail::decodeWebp(bytes, options, limit);
    case ImageFormat::unknown:
        break;
    }
    return foundation::Error{foundation::ErrorKind::unsupported,
                             "the data is not a JPEG, PNG or WebP image"};
}

foundation::Result<ImagePtr> decodeImage(const foundation::Data& data,
                                         const DecodeOptions& options) {
    return decodeImage(data.bytes(), options);
}

foundation::Result<ImagePtr> decodeImageFile(const std::filesystem::path& path,
                                             const DecodeOptions& options) {
    const auto data = VELMORA_TRY(detail::readPictureFile(path));
    return decodeImage(data, options);
}

std::uint64_t decodeWorkingMemoryLimit(std::uint64_t pixelLimit) {
    // Example: a limit of 10 million pixels needs 40 million bytes, below the 64 MiB floor, so the
    // floor is answered; 100 million pixels give 400 million bytes.
    constexpr std::uint64_t floor = 64ull << 20;
    constexpr std::uint64_t bytesPerPixel = 4;
    // Checked before multiplying so the product cannot wrap; an oversized limit answers the
    // maximum.
    if (pixelLimit > std::numeric_limits<std::uint64_t>::max() / bytesPerPixel)
        return std::numeric_limits<std::uint64_t>::max();
    return std::max(floor, pixelLimit * bytesPerPixel);
}

int jpegScaleNumerator(Size stored, Size wanted) {
    // Example: a stored 4000x3000 picture wanted at 900x600: numerator 1 gives 500x375, too small,
    // and 2 gives 1000x750, so 2 is answered.
    for (int numerator = 1; numerator < 8; ++numerator) {
        // libjpeg rounds reduced dimensions up.
        const double width = std::ceil(stored.width * numerator / 8);
        const double height = std::ceil(stored.height * numerator / 8);
        if (width >= wanted.width && height >= wanted.height)
            return numerator;
    }
    // No reduction covers the wanted size, so the picture is decoded at full size.
    return 8;
}

namespace detail {

foundation::Result<foundation::Data> readPictureFile(const std::filesystem::path& path) {
    auto data = foundation::readFile(path);
    if (data)
        return data;
    const auto kind = data.error().kind;
    // Not a picture at all (a pipe, a folder) or too large to be one; any other
    // failure is the disk's.
    if (kind == foundation::ErrorKind::unsupported || kind == foundation::ErrorKind::tooLarge)
        return std::move(data).error();
    // Every other read failure is reported as an I/O error and keeps the original message.
    return foundation::Error{foundation::ErrorKind::io, data.error().message};
}

foundation::Result<void> checkPixelLimit(std::uint64_t width, std::uint64_t height,
                                         std::uint64_t limit) {
    // A zero dimension is reported as corrupt, not as too large.
    if (width == 0 || height == 0)
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 "the image header claims an empty picture"};
    if (width * height <= limit)
        return {};
    return foundation::Error{foundation::ErrorKind::tooLarge,
                             "the image claims " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels, more than the limit of " +
                                 std::to_string(limit)};
}

} // namespace detail

} // namespace graphics
