// Codec and renderer costs at photo size: a 12-megapixel (4000x3000) picture.
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/ImageRenderer.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace graphics;

// The photo's size, shared with the one-eighth request in decodeJpegEighth (500 x 375 is 4000 / 8
// by 3000 / 8).
constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;

// Smooth gradients with some grain: compresses like a photo, not like a flat fill.
ImagePtr photoLikeImage() {
    // Built once on first call and kept for the process, so every benchmark reuses the same pixels
    // and their generation never falls inside a timed loop.
    static const ImagePtr image = [] {
        auto bitmap = Bitmap::makeUninitialized(photoWidth, photoHeight, AlphaInfo::noneSkipFirst);
        // A fixed seed gives the same grain, and so the same compressed sizes, on every run.
        std::minstd_rand grain(7);
        for (int y = 0; y < photoHeight; ++y) {
            std::uint8_t* p = bitmap->row(y);
            for (int x = 0; x < photoWidth; ++x, p += 4) {
                const int noise = static_cast<int>(grain() % 9) - 4;
                p[0] = static_cast<std::uint8_t>(std::clamp(60 + y / 24 + noise, 0, 255));
                // grain() % 9 spans 0..8, so the noise spans -4..4; near x = 0 this base is 0, so
                // the clamp catches negative noise, while at x = 3999 the base is only 199.
                p[1] = static_cast<std::uint8_t>(std::clamp(x / 20 + noise, 0, 255));
                p[2] = static_cast<std::uint8_t>(std::clamp((x + y) / 30 + noise, 0, 255));
                p[3] = 255;
            }
        }
        return Image::make(std::move(bitmap));
    }();
    return image;
}

const foundation::Data& photoJpeg() {
    // Encoded once at quality 0.9 from the shared image, so the decode benchmarks time decoding
    // alone.
    static const foundation::Data data = encodeJpeg(*photoLikeImage(), 0.9).value();
    return data;
}

void decodeJpegFull(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeImage(photoJpeg()));
    // Reports the compressed input's size in MiB (bytes / 1,048,576) beside the time.
    state.counters["MiB"] = static_cast<double>(photoJpeg().size()) / (1 << 20);
}
BENCHMARK(decodeJpegFull)->Unit(benchmark::kMillisecond);

// Asks for at least 500 x 375, one eighth of each side, to compare with decodeJpegFull.
void decodeJpegEighth(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeImage(photoJpeg(), {.minimumPixelSize = Size{500, 375}}));
}
BENCHMARK(decodeJpegEighth)->Unit(benchmark::kMillisecond);

void encodePngPhoto(benchmark::State& state) {
    const auto image = photoLikeImage();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = encodePng(*image).value().size();
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(encodePngPhoto)->Unit(benchmark::kMillisecond);

void encodeJpegPhoto(benchmark::State& state) {
    const auto image = photoLikeImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJpeg(*image, state.range(0) / 100.0));
}
BENCHMARK(encodeJpegPhoto)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond);

void renderPhotoInto1000(benchmark::State& state) {
    const auto image = photoLikeImage();
    const auto quality = static_cast<InterpolationQuality>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ImageRenderer({1000, 1000}, {1, true}).image([&](GraphicsContext& c) {
                c.setInterpolationQuality(quality);
                c.drawImage(*image, Rect::make(0, 0, 1000, 1000));
            }));
    }
}
BENCHMARK(renderPhotoInto1000)
    ->Arg(static_cast<int>(InterpolationQuality::low))
    ->Arg(static_cast<int>(InterpolationQuality::medium))
    ->Arg(static_cast<int>(InterpolationQuality::high))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
