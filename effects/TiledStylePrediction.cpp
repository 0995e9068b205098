/*
 * Styles a picture of any size with a model of fixed input size. The picture is made upright at
 * scale 1, and if it fits in one model input it goes through predict. Otherwise short sides are
 * enlarged to the tile size, and overlapping tiles are styled one by one and blended by weights
 * that ramp down across overlaps. The blend is then divided by the summed weights and resized back
 * to the original pixel size.
 */
#include "effects/TiledStylePrediction.h"

#include "common/ImageHelpers.h"
#include "effects/MLModelProviderFeatures.h"
#include "effects/NSTError.h"
#include "effects/PixelBufferImage.h"
#include "platform/graphics/BitmapContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How much a tile counts at `offset` pixels into it along one side: full weight
// except across an overlap with a neighbour, where it falls linearly to the
// tile's edge (never quite to zero, so every pixel has some weight).
float sideWeight(int offset, int tile, int overlap, bool hasBefore, bool hasAfter) {
    float weight = 1.f;
    // With overlap 180, offset 0 weighs 0.5/180 (about 0.003), offset 179 about 0.997, and offset
    // 180 onward 1; sides with no neighbour stay at 1.
    if (hasBefore && offset < overlap)
        weight = std::min(weight, (static_cast<float>(offset) + 0.5f) / overlap);
    const int fromEnd = tile - 1 - offset;
    if (hasAfter && fromEnd < overlap)
        weight = std::min(weight, (static_cast<float>(fromEnd) + 0.5f) / overlap);
    return weight;
}

// The `width` x `height` pixels of `source` from (x, y), opaque.
graphics::ImagePtr tileOf(const graphics::Image& source, int x, int y, int width, int height) {
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    if (!canvas)
        return nullptr;
    const auto size = source.pixelSize();
    // Drawing the whole source shifted by (-x, -y) puts its pixel (x, y) at the tile's corner and
    // clips the rest.
    canvas->context().drawImage(source, graphics::Rect::make(-x, -y, size.width, size.height));
    return canvas->makeImage();
}

} // namespace

std::vector<int> effects::tileStarts(int length, int tile, int overlap) {
    // With tile 720 and overlap 180, length 1000 gives starts 0 and 280, and length 2000 gives 0,
    // 540, 1080 and 1280; the last start puts the final tile flush with the end.
    if (length <= tile)
        return {0};
    // At least 1, so the loop advances even when the overlap is not smaller than the tile.
    const int stride = std::max(1, tile - overlap);
    std::vector<int> starts;
    for (int start = 0; start + tile < length; start += stride)
        starts.push_back(start);
    starts.push_back(length - tile);
    return starts;
}

foundation::Result<graphics::ImagePtr> effects::predictInTiles(MLModelProvider& provider,
                                                               const graphics::Image& picture) {
    const auto upright = common::normalizedOrientation(
        graphics::Image::make(picture.bitmap(), 1, picture.orientation()), true);
    if (!upright || !upright->bitmap())
        return effects::makeError(NSTError::pixelBufferError);
    const auto size = upright->pixelSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const int tileWidth = static_cast<int>(provider.pixelBufferSize.width);
    const int tileHeight = static_cast<int>(provider.pixelBufferSize.height);
    if (width <= tileWidth && height <= tileHeight)
        return provider.predict(*upright);

    // A side shorter than a tile is drawn at the tile's length: the model needs
    // its whole size.
    const int across = std::max(width, tileWidth);
    const int down = std::max(height, tileHeight);
    const auto source = (across == width && down == height)
                            ? upright
                            : common::resizedToPixels(*upright, across, down);
    if (!source)
        return effects::makeError(NSTError::resizeError);

    // A quarter of a tile is blended with each neighbour, which is 180 pixels for a 720 tile.
    const int overlapX = tileWidth / 4;
    const int overlapY = tileHeight / 4;
    const auto xs = effects::tileStarts(across, tileWidth, overlapX);
    const auto ys = effects::tileStarts(down, tileHeight, overlapY);
    std::vector<float> sums(static_cast<std::size_t>(across) * down * 3, 0.f);
    std::vector<float> weights(static_cast<std::size_t>(across) * down, 0.f);
    for (std::size_t row = 0; row < ys.size(); ++row) {
        for (std::size_t column = 0; column < xs.size(); ++column) {
            const int x0 = xs[column];
            const int y0 = ys[row];
            const auto tile = tileOf(*source, x0, y0, tileWidth, tileHeight);
            auto buffer = tile ? effects::pixelBuffer(*tile) : nullptr;
            if (!buffer)
                return effects::makeError(NSTError::pixelBufferError);
            const auto output = VELMORA_TRY(
                provider.prediction(MLModelProviderInput(std::move(buffer), provider.inputName)));
            const auto styled = effects::imageFromPixelBuffer(*output.outputImage);
            // Resized to the tile's size so that each output pixel lines up with the input pixel
            // it came from.
            const auto fitted =
                styled ? common::resizedToPixels(*styled, tileWidth, tileHeight) : nullptr;
            const auto pixels = fitted ? fitted->bitmap() : nullptr;
            if (!pixels)
                return effects::makeError(NSTError::pixelBufferError);
            for (int y = 0; y < tileHeight; ++y) {
                // Only edges shared with another tile ramp down; the first row has no tile above
                // it and the last row has none below.
                const float wy = sideWeight(y, tileHeight, overlapY, row > 0, row + 1 < ys.size());
                const std::uint8_t* in = pixels->row(y);
                const std::size_t at = static_cast<std::size_t>(y0 + y) * across + x0;
                for (int x = 0; x < tileWidth; ++x, in += 4) {
                    const float w =
                        wy * sideWeight(x, tileWidth, overlapX, column > 0, column + 1 < xs.size());
                    float* sum = &sums[(at + x) * 3];
                    // Only the first three bytes are blended; the fourth is set to 255 below.
                    sum[0] += w * in[0];
                    sum[1] += w * in[1];
                    sum[2] += w * in[2];
                    weights[at + x] += w;
                }
            }
        }
    }
    auto result =
        graphics::Bitmap::makeUninitialized(across, down, graphics::AlphaInfo::noneSkipFirst);
    if (!result)
        return effects::makeError(NSTError::pixelBufferError);
    for (int y = 0; y < down; ++y) {
        std::uint8_t* out = result->row(y);
        for (int x = 0; x < across; ++x, out += 4) {
            const std::size_t at = static_cast<std::size_t>(y) * across + x;
            // Above zero for every pixel, since the tiles cover the whole area and sideWeight
            // never reaches zero.
            const float w = weights[at];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(
                    std::clamp(std::lround(sums[at * 3 + c] / w), 0L, 255L));
            out[3] = 255;
        }
    }
    const auto assembled = graphics::Image::make(std::move(result));
    // No final resize when both sides of the picture were already at least a tile long.
    if (across == width && down == height)
        return assembled;
    auto fitted = common::resizedToPixels(*assembled, width, height);
    if (!fitted)
        return effects::makeError(NSTError::resizeError);
    return fitted;
}
