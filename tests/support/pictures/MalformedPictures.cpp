/*
 * Turns sound picture bytes into damaged ones and builds the named list of damaged files. The
 * sound sources are one small picture written by the program's own PNG and JPEG encoders, plus two
 * WebP files from the TestPictures writers. Each damage helper takes its bytes by value and
 * returns the altered copy, so one source can feed several entries. malformedPictures makes each
 * source once and derives every case from it.
 */
#include "tests/support/pictures/MalformedPictures.h"

#include "platform/graphics/ImageEncoder.h"

#include <algorithm>
#include <zlib.h>

namespace graphics::testing {

// Never grows: a size past the end returns the bytes unchanged.
Bytes truncatedTo(Bytes bytes, std::size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Bytes truncatedHalf(Bytes bytes) {
    const std::size_t half = bytes.size() / 2;
    return truncatedTo(std::move(bytes), half);
}

Bytes withByte(Bytes bytes, std::size_t index, std::uint8_t value) {
    bytes.at(index) = value;
    return bytes;
}

Bytes withByteFlipped(Bytes bytes, std::size_t index) {
    bytes.at(index) ^= 0x5A;
    return bytes;
}

// The search starts at 2 to step over the start-of-image marker, so a result of 0 can only mean
// not found.
std::size_t jpegMarkerOffset(const Bytes& jpeg, std::uint8_t code) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    return 0;
}

Bytes withDamagedScan(Bytes jpeg, std::size_t length) {
    const std::size_t scan = jpegMarkerOffset(jpeg, 0xDA);
    // middle is halfway between the scan marker and the end of the file. With no scan marker the
    // offset is 0, so middle is the middle of the whole file.
    const std::size_t middle = scan + (jpeg.size() - scan) / 2;
    // The end-of-image marker stays.
    for (std::size_t i = middle; i + 1 < jpeg.size() - 2 && i < middle + length; i += 2) {
        jpeg[i] = 0xFF;
        jpeg[i + 1] = 0x00;
    }
    return jpeg;
}

Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    // Bytes 16 to 23 are the IHDR width and height, big-endian. They follow the 8-byte signature
    // and the chunk's length and type. The CRC covers the 4 type bytes and 13 data bytes from
    // offset 12 and is stored at 29, so the file still passes its checksum.
    for (int i = 0; i < 4; ++i) {
        png.at(16 + i) = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png.at(20 + i) = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 4 + 13));
    for (int i = 0; i < 4; ++i)
        png.at(29 + i) = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

Bytes riffClaimingMore(Bytes webp) {
    // Byte 5 is the second byte of the little-endian RIFF size, so adding one raises the claimed
    // size by 256.
    webp.at(5) = static_cast<std::uint8_t>(webp.at(5) + 1);
    return webp;
}

namespace {

constexpr int smallWidth = 6;
constexpr int smallHeight = 5;

ImagePtr smallPicture(AlphaInfo alpha, Orientation orientation) {
    auto bitmap = Bitmap::make(smallWidth, smallHeight, alpha);
    for (int y = 0; y < smallHeight; ++y) {
        for (int x = 0; x < smallWidth; ++x) {
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            // Alpha rises by column, from 30 to 230 across the six columns, and every colour byte
            // is scaled by it so no channel exceeds alpha. For x = 2, y = 3 that gives a = 110 and
            // bytes 66, 36, 55, 110.
            const auto a =
                static_cast<std::uint8_t>(alpha == AlphaInfo::noneSkipFirst ? 255 : 40 * x + 30);
            p[0] = static_cast<std::uint8_t>(a * y / smallHeight);
            p[1] = static_cast<std::uint8_t>(a * x / smallWidth);
            p[2] = a / 2;
            p[3] = a;
        }
    }
    return Image::make(bitmap, 1, orientation);
}

Rgba halfGrey(int, int) {
    return {0x80, 0x80, 0x80, 0x80};
}

} // namespace

Bytes smallPng() {
    return encodePng(*smallPicture(AlphaInfo::premultipliedFirst, Orientation::up))
        .value()
        .takeBytes();
}

Bytes smallJpeg() {
    return encodeJpeg(*smallPicture(AlphaInfo::noneSkipFirst, Orientation::right), 0.8)
        .value()
        .takeBytes();
}

Bytes smallLosslessWebp() {
    return writeLosslessWebp(smallWidth, smallHeight, halfGrey);
}

Bytes smallLossyWebp() {
    return writeLossyWebp(smallWidth, smallHeight, halfGrey, 50);
}

std::vector<MalformedPicture> malformedPictures() {
    const Bytes png = smallPng();
    const Bytes jpeg = smallJpeg();
    const Bytes lossless = smallLosslessWebp();
    const Bytes lossy = smallLossyWebp();
    const std::uint8_t grey[4] = {0x9F, 0x9F, 0x9F, 0x9F};
    return {
        {"empty", {}},
        {"png-truncated", truncatedHalf(png)},
        {"png-bad-crc", withByteFlipped(png, 30)},
        // Within the pixel limit, but libpng's row buffers alone would take gigabytes.
        {"png-claims-one-row-of-100000000", pngClaiming(png, 100'000'000, 1)},
        {"jpeg-truncated", truncatedHalf(jpeg)},
        {"jpeg-flipped", withByteFlipped(jpeg, jpeg.size() / 3)},
        {"jpeg-damaged-scan", withDamagedScan(jpeg, 8)},
        // Sound, but once the EXIF block behind the XMP one went unread.
        {"jpeg-xmp-before-exif.jpg", withXmpBlock(jpeg, "<x/>")},
        // Within the pixel limit, but a progressive CMYK picture keeps 8 bytes of
        // coefficients per pixel for the whole image.
        {"jpeg-progressive-cmyk-claims-10000x10000",
         jpegClaiming(writeCmykJpeg(8, 8, grey, true, 75), 10000, 10000)},
        {"webp-truncated", truncatedHalf(lossy)},
        {"webp-riff-claims-more", riffClaimingMore(lossless)},
    };
}

} // namespace graphics::testing
