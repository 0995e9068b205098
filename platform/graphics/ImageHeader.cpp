/*
 * Finds what a picture file is without decoding its pixels: `readImageHeader` picks the format
 * from the first bytes and hands the bytes and the pixel limit to that format's header reader, and
 * `readImageHeaderFile` reads the file first. The two `detail` walkers check that the data goes on
 * to its end without decoding it: the JPEG one scans the bytes after the first scan's header, and
 * the PNG one walks the chunks to IEND. Both answer `truncated` through `endsEarly` when the bytes
 * run out first, and `corrupt` when the structure contradicts itself.
 */
#include "platform/graphics/ImageHeader.h"

#include "platform/graphics/DecoderBackends.h"

#include <cstring>
#include <zlib.h>

namespace graphics {

foundation::Result<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes,
                                                std::optional<std::uint64_t> pixelLimit) {
    // Empty input answers `empty` before format detection, so it never reaches the `unsupported`
    // answer below.
    if (bytes.empty())
        return foundation::Error{foundation::ErrorKind::empty, "the image data is empty"};
    // An explicit limit wins even when it is smaller than the process-wide one; only an absent one
    // falls back to decodePixelLimit().
    const std::uint64_t limit = pixelLimit.value_or(decodePixelLimit());
    switch (detectImageFormat(bytes)) {
    case ImageFormat::jpeg:
        return detail::readJpegHeader(bytes, limit);
    case ImageFormat::png:
        return detail::readPngHeader(bytes, limit);
    case ImageFormat::webp:
        return detail::readWebpHeader(bytes, limit);
    case ImageFormat::unknown:
        break;
    }
    return foundation::Error{foundation::ErrorKind::unsupported,
                             "the data is not a JPEG, PNG or WebP image"};
}

foundation::Result<ImageHeader> readImageHeaderFile(const std::filesystem::path& path,
                                                    std::optional<std::uint64_t> pixelLimit) {
    // A read failure is returned as it stands, so nothing is detected or parsed for a file that
    // could not be read.
    const auto data = VELMORA_TRY(detail::readPictureFile(path));
    return readImageHeader(data.bytes(), pixelLimit);
}

namespace detail {

namespace {

foundation::Error endsEarly(const char* format) {
    return {foundation::ErrorKind::truncated,
            std::string(format) + ": the data ends inside the picture"};
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool isRestartMarker(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

} // namespace

// Succeeds only on reaching an end-of-image marker; every path that runs out of bytes, whether
// inside a marker, a length or a segment, falls through to `truncated`.
foundation::Result<void> checkJpegDataReachesItsEnd(std::span<const std::uint8_t> afterFirstScan) {
    constexpr std::uint8_t endOfImage = 0xD9;
    const std::uint8_t* const data = afterFirstScan.data();
    const std::size_t size = afterFirstScan.size();
    std::size_t at = 0;
    while (at < size) {
        // Compressed data holds 0xFF only before a stuffed zero or a marker.
        const auto* found =
            static_cast<const std::uint8_t*>(std::memchr(data + at, 0xFF, size - at));
        if (!found)
            break;
        at = static_cast<std::size_t>(found - data) + 1;
        // A run of 0xFF fill bytes counts as one marker prefix: in FF FF D9 the second FF is
        // skipped and D9 is read as the marker.
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const std::uint8_t marker = data[at++];
        if (marker == endOfImage)
            return {};
        // A stuffed zero, a restart marker and TEM stand alone; every other marker
        // heads a segment that says its length (a later scan's header, new tables).
        if (marker == 0x00 || marker == 0x01 || isRestartMarker(marker))
            continue;
        if (size - at < 2)
            break;
        // The two-byte length counts itself, so `at += length` lands just past the segment: for FF
        // C4 00 1F, `at` points at the 00 and moves 31 bytes on.
        const std::size_t length = static_cast<std::size_t>(data[at]) << 8 | data[at + 1];
        if (length < 2)
            return foundation::Error{foundation::ErrorKind::corrupt,
                                     "JPEG: a segment between scans is shorter than its header"};
        if (size - at < length)
            break;
        at += length;
    }
    return endsEarly("JPEG");
}

foundation::Result<void> checkPngChunksReachTheirEnd(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t signature = 8, chunkHeader = 8, checksum = 4;
    constexpr std::uint32_t largestChunk = 0x7FFFFFFF;
    bool sawData = false;
    std::size_t at = signature;
    // The first test keeps the subtraction from wrapping when the last step jumped past the end of
    // the data.
    while (bytes.size() >= at && bytes.size() - at >= chunkHeader) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t length = bigEndian32(chunk);
        if (length > largestChunk)
            return foundation::Error{foundation::ErrorKind::corrupt,
                                     "PNG: a chunk claims more than 2 GiB"};
        // A chunk spans an 8-byte header, its data and a 4-byte CRC, so an IHDR of length 13 needs
        // 25 bytes from `at`.
        if (bytes.size() - at - chunkHeader < std::size_t{length} + checksum)
            break;
        const std::uint8_t* type = chunk + 4;
        // Critical chunks have an upper-case first letter.
        if ((type[0] & 0x20) == 0) {
            // The CRC covers the four type bytes and the data but not the length field, so it
            // starts at `type`. Ancillary chunks (lower-case first letter) are not checked.
            if (crc32_z(0, type, std::size_t{length} + 4) != bigEndian32(type + 4 + length))
                return foundation::Error{foundation::ErrorKind::corrupt,
                                         "PNG: a chunk the picture needs fails its checksum"};
        }
        if (std::memcmp(type, "IDAT", 4) == 0)
            sawData = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            // IEND with no IDAT before it is `corrupt`, not `truncated`: the data did reach its
            // end.
            if (!sawData)
                return foundation::Error{foundation::ErrorKind::corrupt,
                                         "PNG: the file has no picture data"};
            return {};
        }
        at += chunkHeader + length + checksum;
    }
    return endsEarly("PNG");
}

} // namespace detail

} // namespace graphics
