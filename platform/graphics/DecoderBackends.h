//===- platform/graphics/DecoderBackends.h - One decoder per format ---------===//
//
// The per-format decoders behind `decodeImage` and header readers behind
// `readImageHeader`. Each decoder checks the pixel count its
// header claims against `limit`, and its own working memory against
// `decodeWorkingMemoryLimit(limit)`, before allocating, and reports every failure
// of its library as a `foundation::Error`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageHeader.h"

namespace graphics::detail {

foundation::Result<ImagePtr> decodeJpeg(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options, std::uint64_t limit);
foundation::Result<ImagePtr> decodePng(std::span<const std::uint8_t> bytes,
                                       const DecodeOptions& options, std::uint64_t limit);
foundation::Result<ImagePtr> decodeWebp(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options, std::uint64_t limit);

foundation::Result<ImageHeader> readJpegHeader(std::span<const std::uint8_t> bytes,
                                               std::uint64_t limit);
foundation::Result<ImageHeader> readPngHeader(std::span<const std::uint8_t> bytes,
                                              std::uint64_t limit);
foundation::Result<ImageHeader> readWebpHeader(std::span<const std::uint8_t> bytes,
                                               std::uint64_t limit);

// Walks a JPEG's data from just after its first scan's header (scans, restart
// markers and the segments between scans) to the end-of-image marker; `truncated`
// when the data stops first.
foundation::Result<void> checkJpegDataReachesItsEnd(std::span<const std::uint8_t> afterFirstScan);
// Walks a PNG's chunks to IEND, checking the checksum of each critical chunk (the
// ones the picture needs; libpng too only warns about the others): `truncated`
// when the data stops first, `corrupt` for a chunk that does not add up.
foundation::Result<void> checkPngChunksReachTheirEnd(std::span<const std::uint8_t> bytes);

// The file's bytes; a pipe, a device, a folder or a file over the read limit
// keeps its error, any other failure is `io`.
foundation::Result<foundation::Data> readPictureFile(const std::filesystem::path& path);

// Fails when a header claims an empty picture or width x height pixels over `limit`.
foundation::Result<void> checkPixelLimit(std::uint64_t width, std::uint64_t height,
                                         std::uint64_t limit);

} // namespace graphics::detail
