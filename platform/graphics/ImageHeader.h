//===- platform/graphics/ImageHeader.h - What a picture file is, unread ----===//
//
// Tells what an encoded picture is without decoding its pixels: its format, its
// upright size and orientation, read by the same library header readers the
// decoders use (ImageDecoder.h), and whether its data is all there. A screen
// that lists many pictures reads this, which costs a walk over the bytes, and
// leaves the pixels to when they are drawn.
//
// The header is refused as the decoder would refuse it: not a JPEG, PNG or
// WebP (`unsupported`), a header the library finds broken (`corrupt`), more
// pixels than the decode limit (`tooLarge`, nothing allocated). Beyond the
// header, the data is walked to its end without decoding: a JPEG's compressed
// scans up to its end-of-image marker, a PNG's chunks up to IEND with the
// checksums of the chunks that carry the picture, a WebP's RIFF length; data
// that stops before that end is `truncated`. Damage inside the compressed data
// that keeps this structure (bits flipped inside a JPEG's scans) only a decode
// finds: a header read whole does not promise that the pixels decode.
//
// All entry points are safe to call from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageDecoder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace graphics {

struct ImageHeader {
    ImageFormat format = ImageFormat::unknown;
    // The size of the picture stood upright, in pixels.
    Size pixelSize;
    Orientation orientation = Orientation::up;
};

// `pixelLimit` overrides the process-wide decode limit, as DecodeOptions does.
foundation::Result<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes,
                                                std::optional<std::uint64_t> pixelLimit = {});
// Reads the file with foundation::readFile; refuses what decodeImageFile refuses.
foundation::Result<ImageHeader> readImageHeaderFile(const std::filesystem::path& path,
                                                    std::optional<std::uint64_t> pixelLimit = {});

} // namespace graphics
