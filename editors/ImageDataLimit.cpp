/*
 * Measures encoded buffers in mebibytes, logs their sizes, and shrinks buffers that are too large.
 * Shrinking first tries one full-size JPEG, then PNGs redrawn at ever smaller factors, until one
 * is under the limit or the factor runs out.
 */
#include "editors/ImageDataLimit.h"

#include "common/ImageHelpers.h"
#include "common/NumberFormatting.h"
#include "platform/foundation/Console.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/ImageRenderer.h"

#include <optional>

namespace {

constexpr double bytesPerMebibyte = 1'048'576.0;
constexpr double limitInMebibytes = 6;

// For example, 6,291,456 bytes gives exactly 6.0, which `fitsLimit` rejects because the test is
// strictly below.
double mebibytes(const foundation::Data& data) {
    return static_cast<double>(data.size()) / bytesPerMebibyte;
}

bool fitsLimit(const foundation::Data& data) {
    return mebibytes(data) < limitInMebibytes;
}

// The source drawn at `factor` of its size and encoded as PNG, or nothing when any
// step fails (an empty size included).
std::optional<foundation::Data> pngAtFactor(const graphics::ImagePtr& source, double factor) {
    // The factor scales both sides, so 0.8 keeps only 64% of the pixels.
    const graphics::Size size{source->size().width * factor, source->size().height * factor};
    if (size.isEmpty())
        return std::nullopt;
    graphics::ImageRenderer renderer(size, {.scale = source->scale(), .opaque = false});
    const auto drawn = renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(*source, graphics::Rect{{0, 0}, size});
    });
    if (!drawn)
        return std::nullopt;
    auto png = graphics::encodePng(*drawn);
    if (!png)
        return std::nullopt;
    return std::move(png).value();
}

} // namespace

void editors::printSize(const foundation::Data& data) {
    foundation::consolePrint("Data size:  " + common::formatByteCount(data.size()) + " , Decimal");
    foundation::consolePrint("Data size is " + common::shortestDecimal(mebibytes(data)) +
                             " MB, Binary");
    foundation::consolePrint("Data size is " + std::to_string(data.size()) + " Byte, Original");
}

bool editors::isUnder6MB(const foundation::Data& data) {
    editors::printSize(data);
    return fitsLimit(data);
}

double editors::shrinkStep(double mebibytes) {
    // Above 12 MiB the step is 0.2. From 9 to 12 MiB inclusive it is 0.1. Below 9 it is 0.07.
    if (mebibytes > 12)
        return 0.2;
    if (mebibytes >= 9)
        return 0.1;
    return 0.07;
}

foundation::Data editors::shrunkUnder6MB(const foundation::Data& data) {
    editors::printSize(data);
    // A buffer already under the limit is returned as it is, without decoding.
    if (fitsLimit(data))
        return data;

    auto source = graphics::decodeImage(data);
    if (!source) {
        foundation::consolePrint("** image data could not be decoded: " + source.error().message);
        return data;
    }
    // Every candidate is drawn from the flattened source: JPEG has no alpha.
    const auto flat = common::flattenedOntoWhite(source.value());
    auto jpeg = graphics::encodeJpeg(*flat, 1.0);
    if (!jpeg) {
        foundation::consolePrint("** image could not be encoded as JPEG: " + jpeg.error().message);
        return data;
    }

    foundation::Data candidate = std::move(jpeg).value();
    foundation::Data smallest; // the smallest candidate so far, all of them over the limit
    double factor = 1.0;
    for (;;) {
        editors::printSize(candidate);
        if (fitsLimit(candidate))
            return candidate;
        // The candidate is recorded before the factor drops, so the fallback is the smallest
        // buffer actually measured.
        if (smallest.isEmpty() || candidate.size() < smallest.size())
            smallest = candidate;
        // Trace: a 14 MiB JPEG gives factor 0.8; a 10 MiB PNG at 0.8 gives 0.7; a 7 MiB PNG at 0.7
        // gives 0.63.
        factor -= editors::shrinkStep(mebibytes(candidate));
        // The factor falls by at least 0.07 on every pass, so the loop ends after at most 15
        // passes.
        if (factor <= 0)
            return smallest;
        // If a redraw fails, the previous candidate is measured again and the factor keeps
        // falling.
        if (auto next = pngAtFactor(flat, factor))
            candidate = std::move(*next);
    }
}
