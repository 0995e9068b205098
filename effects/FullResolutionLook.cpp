/*
 * Applies a look sized for the working copy to a full photo without losing resolution. The upright
 * photo is redrawn to step times the working-copy size and cut into step × step interleaved parts,
 * each the working-copy size. The look runs on each part, and each result is woven back into a
 * full-size picture, which is then resized to the photo's pixels. Any failure along the way gives
 * null.
 */
#include "effects/FullResolutionLook.h"

#include "common/ImageHelpers.h"
#include "effects/WorkingCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using graphics::Bitmap;

// The pixels at (column, row) of every `step` x `step` block of `source`, as a
// picture of `width` x `height` (blocks cut by the edge repeat their last pixel).
std::shared_ptr<Bitmap> interleavedPart(const Bitmap& source, int step, int column, int row,
                                        int width, int height) {
    auto part = Bitmap::makeUninitialized(width, height, source.alphaInfo());
    if (!part)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // When the source is exactly step times the part's size, as fullResolutionLook builds it,
        // this clamp never changes a row.
        const int sourceY = std::min(y * step + row, source.height() - 1);
        const std::uint8_t* in = source.row(sourceY);
        std::uint8_t* out = part->row(y);
        for (int x = 0; x < width; ++x) {
            const int sourceX = std::min(x * step + column, source.width() - 1);
            std::memcpy(out + 4 * x, in + 4 * sourceX, 4);
        }
    }
    return part;
}

// Writes `part` back where interleavedPart() took it from.
void putInterleavedPart(const Bitmap& part, int step, int column, int row, Bitmap& target) {
    for (int y = 0; y < part.height(); ++y) {
        const int targetY = y * step + row;
        // Stops at the target's edge, for parts whose grid reaches past it.
        if (targetY >= target.height())
            break;
        const std::uint8_t* in = part.row(y);
        std::uint8_t* out = target.row(targetY);
        for (int x = 0; x < part.width(); ++x) {
            const int targetX = x * step + column;
            if (targetX >= target.width())
                break;
            std::memcpy(out + 4 * targetX, in + 4 * x, 4);
        }
    }
}

} // namespace

graphics::ImagePtr effects::fullResolutionLook(const FilterLook& look,
                                               const graphics::ImagePtr& photo) {
    if (!photo || !photo->hasPixels())
        return nullptr;
    const auto upright = common::normalizedOrientation(photo, false);
    const graphics::Size full = upright->pixelSize();
    const graphics::Size preview = effects::workingCopyPixelSize(*upright);
    const int previewWidth = static_cast<int>(preview.width);
    const int previewHeight = static_cast<int>(preview.height);
    // A working-copy size below one pixel on either side gives null.
    if (previewWidth < 1 || previewHeight < 1)
        return nullptr;
    // Rounded up, so the photo is only ever enlarged before the look runs: the
    // redraw back to its size keeps its detail.
    const double ratio =
        std::max(full.width, full.height) / std::max(preview.width, preview.height);
    // Full long side 3000 over preview 1000 gives a ratio of 3 and a step of 3; 3001 over 1000
    // gives 3.001 and a step of 4. The epsilon keeps a ratio that rounds to 3.0000000001 at step
    // 3. A photo no larger than the preview gets step 1.
    const int step = std::max(1, static_cast<int>(std::ceil(ratio - 1e-9)));
    const int width = previewWidth * step;
    const int height = previewHeight * step;
    // The redraw is skipped when the photo already has exactly that pixel size at scale 1.
    const auto redrawn = (width == static_cast<int>(full.width) &&
                          height == static_cast<int>(full.height) && upright->scale() == 1)
                             ? upright
                             : common::resizedToPixels(*upright, width, height);
    const auto source = redrawn ? redrawn->bitmap() : nullptr;
    if (!source)
        return nullptr;

    std::shared_ptr<Bitmap> assembled;
    // Runs the look step² times: for example, step 3 gives nine parts, each previewWidth ×
    // previewHeight.
    for (int row = 0; row < step; ++row) {
        for (int column = 0; column < step; ++column) {
            auto part = interleavedPart(*source, step, column, row, previewWidth, previewHeight);
            if (!part)
                return nullptr;
            const auto looked = look.apply(graphics::Image::make(std::move(part)));
            const auto pixels = looked ? looked->bitmap() : nullptr;
            // The look must answer exactly the working-copy size; anything else makes the whole
            // result null.
            if (!pixels || pixels->width() != previewWidth || pixels->height() != previewHeight)
                return nullptr;
            // Allocated once, with the first result's alpha layout. Every pixel x = i·step +
            // column, y = j·step + row is written by exactly one part, so no uninitialized pixel
            // remains.
            if (!assembled)
                assembled = Bitmap::makeUninitialized(width, height, pixels->alphaInfo());
            if (!assembled)
                return nullptr;
            putInterleavedPart(*pixels, step, column, row, *assembled);
        }
    }
    const auto result = graphics::Image::make(std::move(assembled));
    if (width == static_cast<int>(full.width) && height == static_cast<int>(full.height))
        return result;
    // The grid is at least the photo's size, so this redraw only shrinks it back to the photo's
    // pixels.
    return common::resizedToPixels(*result, full.width, full.height);
}
