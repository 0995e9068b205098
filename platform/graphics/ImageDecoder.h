//===- platform/graphics/ImageDecoder.h - JPEG, PNG and WebP to pictures ----===//
//
// Turns encoded bytes into an `Image` of premultiplied BGRA pixels. The pixels
// stay as stored: a JPEG's EXIF Orientation tag is read into the image's
// orientation flag, and drawing applies it.
//
// Decoding is bounded. A picture whose header claims more pixels than the decode
// limit is refused with `foundation::ErrorKind::tooLarge` before any pixel memory is
// allocated. The limit is process-wide (`setDecodePixelLimit`) and can be
// overridden per call (`DecodeOptions::pixelLimit`). The decoders' own working
// memory is held to `decodeWorkingMemoryLimit` of that pixel limit, so a small
// file cannot make them reserve more than the largest picture they may deliver:
// a progressive or multi-scan JPEG keeps coefficients for the whole picture (8
// bytes a pixel for CMYK), a PNG two rows of up to 8 bytes a pixel, and either is
// refused as `tooLarge` when its header asks for more.
//
// A damaged file is an error, never a partly grey picture: data that ends early
// answers `truncated`, a JPEG whose compressed data libjpeg finds broken answers
// `corrupt`.
//
// JPEGs can be decoded smaller for thumbnails: given a target size, the decoder
// asks libjpeg for the smallest n/8 reduction that still covers the target, so a
// 4000x3000 photo wanted at 400x300 decodes at 1/8 without ever being
// full-size in memory. Other formats decode at full size.
//
// All entry points are safe to call from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace graphics {

enum class ImageFormat { unknown, jpeg, png, webp };

// The format the first bytes announce.
ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes);

constexpr std::uint64_t defaultDecodePixelLimit = 100'000'000;

// The process-wide limit on width x height of a decoded picture.
std::uint64_t decodePixelLimit();
void setDecodePixelLimit(std::uint64_t pixels);

// The bytes a decoder may use beside the picture it delivers: as many as a picture
// at `pixelLimit` takes (4 a pixel), and never less than 64 MiB so that an
// ordinary file still decodes under a small limit.
std::uint64_t decodeWorkingMemoryLimit(std::uint64_t pixelLimit);

struct DecodeOptions {
    // The scale of the resulting image (pixels per point).
    double scale = 1;
    // Overrides the process-wide pixel limit for this call.
    std::optional<std::uint64_t> pixelLimit;
    // For JPEGs: the upright pixel size the caller needs at least; the decoder may
    // then deliver a picture reduced by n/8 that still covers it.
    std::optional<Size> minimumPixelSize;
};

foundation::Result<ImagePtr> decodeImage(std::span<const std::uint8_t> bytes,
                                         const DecodeOptions& options = {});
foundation::Result<ImagePtr> decodeImage(const foundation::Data& data,
                                         const DecodeOptions& options = {});
// Reads the file with foundation::readFile and decodes it. A pipe, a device or
// a folder is refused at once (`unsupported`); a file that cannot be read is `io`.
foundation::Result<ImagePtr> decodeImageFile(const std::filesystem::path& path,
                                             const DecodeOptions& options = {});

// The n in the n/8 reduction libjpeg is asked for: the smallest that keeps a
// picture of `stored` pixels at least `wanted` pixels in each direction.
int jpegScaleNumerator(Size stored, Size wanted);

} // namespace graphics
