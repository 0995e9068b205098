#include "common/ImageHelpers.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

using graphics::Image;
using graphics::ImagePtr;

namespace {

// The largest side a redraw makes, as for any drawing surface.
constexpr double largestSide = 32767;

// Weights are fixed point: each destination pixel's weights add up to `unit`.
constexpr int weightBits = 14;
constexpr std::int32_t unit = 1 << weightBits;

// Which source pixels make each destination pixel along one axis, and how much.
struct AxisWeights {
    std::vector<int> first;
    std::vector<int> count;
    int taps = 0; // the largest count: weights are stored `taps` per pixel
    std::vector<std::int32_t> weights;
};

// Shrinking averages the source pixels each destination pixel covers (a box
// filter, weighted by overlap), so no source pixel is skipped; enlarging is
// bilinear between pixel centres, the edges repeating.
AxisWeights axisWeights(int source, int destination) {
    AxisWeights axis;
    axis.first.resize(static_cast<std::size_t>(destination));
    axis.count.resize(static_cast<std::size_t>(destination));
    const double scale = static_cast<double>(source) / destination;
    axis.taps = destination < source ? static_cast<int>(std::ceil(scale)) + 1 : 2;
    axis.weights.assign(static_cast<std::size_t>(destination) * axis.taps, 0);
    std::vector<double> exact(static_cast<std::size_t>(axis.taps));
    for (int i = 0; i < destination; ++i) {
        int first = 0;
        int count = 0;
        std::fill(exact.begin(), exact.end(), 0.0);
        if (destination < source) {
            const double low = i * scale;
            const double high = std::min((i + 1) * scale, static_cast<double>(source));
            first = static_cast<int>(low);
            const int last = std::min(static_cast<int>(std::ceil(high)) - 1, source - 1);
            count = last - first + 1;
            for (int k = 0; k < count; ++k) {
                const double from = std::max(low, static_cast<double>(first + k));
                const double to = std::min(high, static_cast<double>(first + k + 1));
                exact[static_cast<std::size_t>(k)] = std::max(0.0, to - from) / (high - low);
            }
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, source - 1.0);
            first = static_cast<int>(centre);
            const double fraction = centre - first;
            count = first + 1 < source ? 2 : 1;
            exact[0] = count == 2 ? 1 - fraction : 1;
            if (count == 2)
                exact[1] = fraction;
        }
        // Rounding the running total, not each weight, keeps every weight at zero or
        // more and makes them add up to exactly one: no tint, however many taps.
        std::int32_t* weights = &axis.weights[static_cast<std::size_t>(i) * axis.taps];
        double total = 0;
        std::int32_t rounded = 0;
        for (int k = 0; k < count; ++k) {
            total += exact[static_cast<std::size_t>(k)];
            const auto next =
                k + 1 == count
                    ? unit
                    : std::min(unit, static_cast<std::int32_t>(std::lround(total * unit)));
            weights[k] = next - rounded;
            rounded = next;
        }
        axis.first[static_cast<std::size_t>(i)] = first;
        axis.count[static_cast<std::size_t>(i)] = count;
    }
    return axis;
}

std::uint8_t settle(std::int32_t sum) {
    return static_cast<std::uint8_t>(std::clamp((sum + unit / 2) >> weightBits, 0, 255));
}

// Runs `rows(begin, end)` over [0, total) on several threads when the work is large
// enough to pay for them. Plain threads, not the global queues: callers may be
// running on those queues themselves.
void forRowBands(int total, std::size_t workPerRow,
                 const std::function<void(int begin, int end)>& rows) {
    constexpr std::size_t workPerThread = 1 << 20;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto wanted = std::min<std::size_t>(
        {cores, static_cast<std::size_t>(total), total * workPerRow / workPerThread + 1});
    const int bands = static_cast<int>(std::max<std::size_t>(wanted, 1));
    if (bands == 1) {
        rows(0, total);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(bands - 1));
    const auto bandStart = [&](int band) {
        return static_cast<int>(static_cast<long long>(total) * band / bands);
    };
    for (int band = 1; band < bands; ++band)
        threads.emplace_back(rows, bandStart(band), bandStart(band + 1));
    rows(0, bandStart(1));
    for (auto& thread : threads)
        thread.join();
}

// Resamples `source` into the whole of `destination`: across each row first, into
// an intermediate bitmap as wide as the destination, then down each column.
void resample(const graphics::Bitmap& source, graphics::Bitmap& destination) {
    const int width = destination.width();
    const int height = destination.height();
    const auto across = axisWeights(source.width(), width);
    const auto down = axisWeights(source.height(), height);

    const int rows = source.height();
    std::vector<std::uint8_t> between(static_cast<std::size_t>(rows) * width * 4);
    forRowBands(rows, static_cast<std::size_t>(width) * across.taps, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = source.row(y);
            std::uint8_t* out = &between[static_cast<std::size_t>(y) * width * 4];
            for (int x = 0; x < width; ++x) {
                const std::int32_t* weights =
                    &across.weights[static_cast<std::size_t>(x) * across.taps];
                const std::uint8_t* pixel = in + 4 * across.first[static_cast<std::size_t>(x)];
                std::int32_t b = 0, g = 0, r = 0, a = 0;
                for (int k = 0; k < across.count[static_cast<std::size_t>(x)]; ++k, pixel += 4) {
                    b += weights[k] * pixel[0];
                    g += weights[k] * pixel[1];
                    r += weights[k] * pixel[2];
                    a += weights[k] * pixel[3];
                }
                out[4 * x] = settle(b);
                out[4 * x + 1] = settle(g);
                out[4 * x + 2] = settle(r);
                out[4 * x + 3] = settle(a);
            }
        }
    });

    const bool opaque = destination.isOpaque();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    forRowBands(height, rowBytes * down.taps / 4, [&](int begin, int end) {
        std::vector<std::int32_t> sums(rowBytes);
        for (int y = begin; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0);
            const std::int32_t* weights = &down.weights[static_cast<std::size_t>(y) * down.taps];
            const int first = down.first[static_cast<std::size_t>(y)];
            for (int k = 0; k < down.count[static_cast<std::size_t>(y)]; ++k) {
                const std::uint8_t* in = &between[static_cast<std::size_t>(first + k) * rowBytes];
                const std::int32_t weight = weights[k];
                for (std::size_t i = 0; i < rowBytes; ++i)
                    sums[i] += weight * in[i];
            }
            std::uint8_t* out = destination.row(y);
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = settle(sums[i]);
            if (opaque)
                for (int x = 0; x < width; ++x)
                    out[4 * x + 3] = 255;
        }
    });
}

} // namespace

ImagePtr common::resized(const Image& image, graphics::Size size) {
    graphics::ImageRenderer renderer(size);
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(image, graphics::Rect{{0, 0}, size});
    });
}

ImagePtr common::resizedToPixels(const Image& image, double width, double height) {
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return nullptr;
    const auto fitsSide = [](double value) {
        return std::isfinite(value) && value >= 1 && value < largestSide + 1;
    };
    if (!fitsSide(width) || !fitsSide(height))
        return nullptr;
    const int pixelWidth = static_cast<int>(width);
    const int pixelHeight = static_cast<int>(height);
    auto result = graphics::Bitmap::makeUninitialized(pixelWidth, pixelHeight, bitmap->alphaInfo());
    if (!result)
        return nullptr;
    resample(*bitmap, *result);
    return Image::make(std::move(result), 1, graphics::Orientation::up);
}

ImagePtr common::normalizedOrientation(const ImagePtr& image, bool isOpaque) {
    if (image->orientation() == graphics::Orientation::up)
        return image;
    graphics::ImageRenderer renderer(image->size(),
                                     graphics::ImageRendererFormat::forImage(*image, isOpaque));
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(*image, graphics::Rect{{0, 0}, image->size()});
    });
}

ImagePtr common::flattenedOntoWhite(const ImagePtr& image) {
    if (!image || !image->bitmap() || image->bitmap()->isOpaque())
        return image;
    const graphics::Bitmap& source = *image->bitmap();
    auto flat = graphics::Bitmap::makeUninitialized(source.width(), source.height(),
                                                    graphics::AlphaInfo::noneSkipFirst);
    if (!flat)
        return image;
    const int width = source.width();
    forRowBands(source.height(), static_cast<std::size_t>(width), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = source.row(y);
            std::uint8_t* out = flat->row(y);
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                // Premultiplied colour over white: c + (1 - a) * white.
                const int uncovered = 255 - in[3];
                out[0] = static_cast<std::uint8_t>(std::min(255, in[0] + uncovered));
                out[1] = static_cast<std::uint8_t>(std::min(255, in[1] + uncovered));
                out[2] = static_cast<std::uint8_t>(std::min(255, in[2] + uncovered));
                out[3] = 255;
            }
        }
    });
    return Image::make(std::move(flat), image->scale(), image->orientation());
}

ImagePtr common::editablePhoto(const ImagePtr& image) {
    const auto upright = common::normalizedOrientation(common::flattenedOntoWhite(image), true);
    auto pixels = upright->bitmap();
    if (!pixels)
        return Image::withoutBitmap(upright->pixelSize(), 1);
    return Image::make(std::move(pixels), 1, graphics::Orientation::up);
}
