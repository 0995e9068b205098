// WebP decoding through libwebp, straight into a premultiplied BGRA bitmap.
#include "platform/graphics/DecoderBackends.h"

#include <webp/decode.h>

namespace graphics::detail {

namespace {

ImageError errorFor(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return {ImageErrorKind::truncated, "WebP: the data ends inside the picture"};
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return {ImageErrorKind::unsupported, "WebP: the file uses a feature we don't read"};
    case VP8_STATUS_OUT_OF_MEMORY:
        return {ImageErrorKind::tooLarge, "WebP: out of memory"};
    default:
        return {ImageErrorKind::corrupt, "WebP: the data is damaged"};
    }
}

} // namespace

ImageResult<ImagePtr> decodeWebp(std::span<const std::uint8_t> bytes, const DecodeOptions& options,
                                 std::uint64_t limit) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return ImageError{ImageErrorKind::unsupported, "WebP: the library version differs"};
    if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
        status != VP8_STATUS_OK)
        return errorFor(status);
    if (config.input.has_animation)
        return ImageError{ImageErrorKind::unsupported, "WebP: animations are not read"};
    if (auto refusal = checkPixelLimit(static_cast<std::uint64_t>(config.input.width),
                                       static_cast<std::uint64_t>(config.input.height), limit))
        return *refusal;

    auto bitmap = Bitmap::makeUninitialized(config.input.width, config.input.height,
                                            config.input.has_alpha ? AlphaInfo::premultipliedFirst
                                                                   : AlphaInfo::noneSkipFirst);
    if (!bitmap)
        return ImageError{ImageErrorKind::tooLarge, "WebP: the picture is too large to hold"};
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
