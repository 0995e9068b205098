//===- platform/graphics/DecoderBackends.h - One decoder per format ---------===//
//
// The per-format decoders behind `decodeImage`. Each checks the pixel count its
// header claims against `limit`, and its own working memory against
// `decodeWorkingMemoryLimit(limit)`, before allocating, and reports every failure
// of its library as a `foundation::Error`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/ImageDecoder.h"

namespace graphics::detail {

foundation::Result<ImagePtr> decodeJpeg(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options, std::uint64_t limit);
foundation::Result<ImagePtr> decodePng(std::span<const std::uint8_t> bytes,
                                       const DecodeOptions& options, std::uint64_t limit);
foundation::Result<ImagePtr> decodeWebp(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options, std::uint64_t limit);

// Fails when a header claims an empty picture or width x height pixels over `limit`.
foundation::Result<void> checkPixelLimit(std::uint64_t width, std::uint64_t height,
                                         std::uint64_t limit);

} // namespace graphics::detail
