//===- tests/support/pictures/MalformedPictures.h - Damaged picture files ---===//
//
// The ways a picture file goes wrong, made from sound files (TestPictures.h):
// cut short, a byte changed, a header that claims more than follows or more
// pixels than memory allows, a scan that holds no picture. The decoder tests
// check each answer; the decoders' fuzz corpus is seeded with the same files
// (fuzz/make_decoder_corpus.cpp), so the fuzzer starts where the faults were.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "tests/support/pictures/TestPictures.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace graphics::testing {

// The first `size` bytes.
Bytes truncatedTo(Bytes bytes, std::size_t size);
// The first half.
Bytes truncatedHalf(Bytes bytes);
// The same bytes with the one at `index` set to `value`.
Bytes withByte(Bytes bytes, std::size_t index, std::uint8_t value);
// The same bytes with the one at `index` turned into another (its bits mixed with 0x5A).
Bytes withByteFlipped(Bytes bytes, std::size_t index);

// The offset of the first JPEG marker `code` (0xFF code), or 0.
std::size_t jpegMarkerOffset(const Bytes& jpeg, std::uint8_t code);
// Runs of stuffed 0xFF bytes over `length` bytes in the middle of the scan: sixteen
// one-bits are never a Huffman code, so libjpeg meets damaged data where a picture
// should be.
Bytes withDamagedScan(Bytes jpeg, std::size_t length = 16);

// The PNG with its header claiming width x height, its checksum mended, and the
// rest of the file as it was.
Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height);
// The WebP with its RIFF size claiming more bytes than follow.
Bytes riffClaimingMore(Bytes webp);

// The small sound files (6 x 5 pixels) the damaged ones below are made from: a
// translucent PNG, an opaque JPEG turned right by its EXIF flag, and a lossless
// and a lossy WebP, all written by the program's own encoders or libwebp.
Bytes smallPng();
Bytes smallJpeg();
Bytes smallLosslessWebp();
Bytes smallLossyWebp();

// A named damaged file, the name fit for a file in the fuzz corpus.
struct MalformedPicture {
    std::string name;
    Bytes bytes;
};

// Every damaged file the decoders were found to mishandle once, and the plain
// damages of each format: what the fuzz corpus starts from.
std::vector<MalformedPicture> malformedPictures();

} // namespace graphics::testing
