// WebP decoding through libwebp, straight into a premultiplied BGRA bitmap.
#include "platform/graphics/DecoderBackends.h"

#include <webp/decode.h>

namespace graphics::detail {

namespace {

foundation::Error errorFor(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return {foundation::ErrorKind::truncated, "WebP: the data ends inside the picture"};
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return {foundation::ErrorKind::unsupported, "WebP: the file uses a feature we don't read"};
    case VP8_STATUS_OUT_OF_MEMORY:
        return {foundation::ErrorKind::tooLarge, "WebP: out of memory"};
    default:
        return {foundation::ErrorKind::corrupt, "WebP: the data is damaged"};
    }
}

// libwebp reads the headers of a partial file as readily as a whole one; the RIFF
// size says whether the rest is here, so a cut file is refused before its pixels
// are allocated.
foundation::Result<void> checkWholeFile(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t riffHeader = 8;
    if (bytes.size() < riffHeader)
        return errorFor(VP8_STATUS_NOT_ENOUGH_DATA);
    const std::uint64_t riffSize = static_cast<std::uint64_t>(bytes[4]) | bytes[5] << 8 |
                                   bytes[6] << 16 | static_cast<std::uint64_t>(bytes[7]) << 24;
    if (riffHeader + riffSize > bytes.size())
        return errorFor(VP8_STATUS_NOT_ENOUGH_DATA);
    return {};
}

// The header's features, once the file is known whole, readable by us and
// within the limit.
foundation::Result<void> readFeatures(std::span<const std::uint8_t> bytes, std::uint64_t limit,
                                      WebPBitstreamFeatures& features) {
    VELMORA_TRY(checkWholeFile(bytes));
    if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
        status != VP8_STATUS_OK)
        return errorFor(status);
    if (features.has_animation)
        return foundation::Error{foundation::ErrorKind::unsupported,
                                 "WebP: animations are not read"};
    // libwebp's own working memory is about the picture once more (a lossless
    // file is decoded whole, 4 bytes a pixel), which the pixel limit bounds.
    return checkPixelLimit(static_cast<std::uint64_t>(features.width),
                           static_cast<std::uint64_t>(features.height), limit);
}

} // namespace

foundation::Result<ImageHeader> readWebpHeader(std::span<const std::uint8_t> bytes,
                                               std::uint64_t limit) {
    WebPBitstreamFeatures features{};
    VELMORA_TRY(readFeatures(bytes, limit, features));
    return ImageHeader{ImageFormat::webp,
                       {static_cast<double>(features.width), static_cast<double>(features.height)},
                       Orientation::up};
}

foundation::Result<ImagePtr> decodeWebp(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options, std::uint64_t limit) {
    using foundation::Error;
    using foundation::ErrorKind;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return Error{ErrorKind::unsupported, "WebP: the library version differs"};
    VELMORA_TRY(readFeatures(bytes, limit, config.input));

    auto bitmap = Bitmap::makeUninitialized(config.input.width, config.input.height,
                                            config.input.has_alpha ? AlphaInfo::premultipliedFirst
                                                                   : AlphaInfo::noneSkipFirst);
    if (!bitmap)
        return Error{ErrorKind::tooLarge, "WebP: the picture is too large to hold"};
    config.output.colorspace = MODE_bgrA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = bitmap->pixels();
    config.output.u.RGBA.stride = bitmap->stride();
    config.output.u.RGBA.size = bitmap->byteCount();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return errorFor(status);
    return Image::make(std::move(bitmap), options.scale);
}

} // namespace graphics::detail
