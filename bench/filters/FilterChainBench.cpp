// Typical chains through the framework, each beside the same maths written as a
// plain composition of OpenCV calls, so the two can be compared in one run:
//  - a 500x375 working copy through still chains (sketch + blend, colour
//    adjustments, toon + vignette),
//  - a 1280x720 frame through a heavy live chain (saturation → sketch →
//    dissolve blend with a texture → lookup → vignette) into a render view,
//  - a 12-megapixel picture through sketch + blend.
// The lookup alone on a 1280x720 frame, the live chain's heaviest stage, is
// timed too, without an OpenCV counterpart.
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/PictureOutput.h"
#include "platform/filters/RenderView.h"
#include "platform/filters/Vignette.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <utility>

namespace {

// A photograph-like picture: smooth gradients, texture and hard edges.
graphics::ImagePtr syntheticPhoto(int width, int height) {
    auto bitmap = graphics::Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const bool disc = std::hypot(u - 0.6, v - 0.4) < 0.2;
            const int noise = (x * 7919 + y * 104729) % 23;
            row[4 * x] = static_cast<std::uint8_t>(disc ? 40 : 60 + 150 * v + noise);
            row[4 * x + 1] = static_cast<std::uint8_t>(disc ? 200 : 90 + 100 * u + noise);
            row[4 * x + 2] =
                static_cast<std::uint8_t>(disc ? 220 : 120 + 80 * std::sin(9 * u) + noise);
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

graphics::ImagePtr paperTexture() {
    return syntheticPhoto(640, 480);
}

// A 512x512 lookup table that warms colours.
graphics::ImagePtr warmLookup() {
    auto bitmap = graphics::Bitmap::make(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int n = (y / 64) * 8 + x / 64;
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(n * 255 / 63 * 0.8);
            p[1] = static_cast<std::uint8_t>((y % 64) * 255 / 63);
            p[2] = static_cast<std::uint8_t>(std::min(255, (x % 64) * 255 / 63 + 20));
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap));
}

cv::Mat asMat(const graphics::Image& image) {
    const auto& bitmap = *image.bitmap();
    return cv::Mat(bitmap.height(), bitmap.width(), CV_8UC4,
                   const_cast<std::uint8_t*>(bitmap.pixels()),
                   static_cast<std::size_t>(bitmap.stride()));
}

// ----- the framework ---------------------------------------------------------

std::shared_ptr<filters::PictureInput>
connectedTexture(const std::shared_ptr<filters::DissolveBlend>& blend) {
    auto texture = std::make_shared<filters::PictureInput>(paperTexture());
    filters::connect(texture, blend);
    return texture;
}

struct StillChain {
    std::shared_ptr<filters::PictureInput> input;
    std::shared_ptr<filters::PictureInput> texture;
    std::shared_ptr<filters::PictureOutput> output =
        std::make_shared<filters::PictureOutput>(false);
    graphics::ImagePtr last;

    explicit StillChain(const graphics::ImagePtr& picture)
        : input(std::make_shared<filters::PictureInput>(picture)) {
        output->setImageAvailableCallback(
            [this](const graphics::ImagePtr& image) { last = image; });
    }
    void run(benchmark::State& state) {
        for (auto _ : state) {
            input->processImage();
            benchmark::DoNotOptimize(last);
        }
    }
};

void sketchAndBlend(StillChain& chain) {
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(0.3f);
    filters::connect(chain.input, sketch);
    filters::connect(sketch, blend);
    chain.texture = connectedTexture(blend);
    filters::connect(blend, chain.output);
    chain.texture->processImage();
}

void BM_Filters_SketchBlend(benchmark::State& state) {
    StillChain chain(
        syntheticPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    sketchAndBlend(chain);
    chain.run(state);
}

void BM_Filters_ColourAdjustments_500x375(benchmark::State& state) {
    StillChain chain(syntheticPhoto(500, 375));
    auto brightness = std::make_shared<filters::BrightnessAdjustment>();
    brightness->setBrightness(0.05f);
    auto contrast = std::make_shared<filters::ContrastAdjustment>();
    contrast->setContrast(1.2f);
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(1.3f);
    filters::connect(chain.input, brightness);
    filters::connect(brightness, contrast);
    filters::connect(contrast, saturation);
    filters::connect(saturation, chain.output);
    chain.run(state);
}

void BM_Filters_ToonVignette_500x375(benchmark::State& state) {
    StillChain chain(syntheticPhoto(500, 375));
    auto toon = std::make_shared<filters::ToonFilter>();
    auto vignette = std::make_shared<filters::Vignette>();
    filters::connect(chain.input, toon);
    filters::connect(toon, vignette);
    filters::connect(vignette, chain.output);
    chain.run(state);
}

void BM_Filters_LiveHeavyChain_1280x720(benchmark::State& state) {
    auto frame = std::make_shared<filters::PictureInput>(syntheticPhoto(1280, 720));
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(1.2f);
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(0.3f);
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(std::make_shared<filters::PictureInput>(warmLookup()));
    lookup->lookupImage()->processImage();
    auto vignette = std::make_shared<filters::Vignette>();
    auto view = std::make_shared<filters::RenderView>();
    filters::connect(frame, saturation);
    filters::connect(saturation, sketch);
    filters::connect(sketch, blend);
    auto texture = connectedTexture(blend);
    filters::connect(blend, lookup);
    filters::connect(lookup, vignette);
    filters::connect(vignette, view);
    texture->processImage();
    for (auto _ : state) {
        frame->processImage();
        benchmark::DoNotOptimize(view->frameCount());
    }
}

// The lookup alone, the heaviest per-pixel stage of the live chain.
void BM_Filters_Lookup_1280x720(benchmark::State& state) {
    auto frame = std::make_shared<filters::PictureInput>(syntheticPhoto(1280, 720));
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(std::make_shared<filters::PictureInput>(warmLookup()));
    lookup->lookupImage()->processImage();
    auto view = std::make_shared<filters::RenderView>();
    filters::connect(frame, lookup);
    filters::connect(lookup, view);
    for (auto _ : state) {
        frame->processImage();
        benchmark::DoNotOptimize(view->frameCount());
    }
}

// ----- the same maths as OpenCV calls -------------------------------------------

// Luminance as a float plane, from BGRA.
cv::Mat luminance(const cv::Mat& bgra) {
    static const cv::Matx14f weights(0.0721f / 255, 0.7154f / 255, 0.2125f / 255, 0);
    cv::Mat lum;
    cv::transform(bgra, lum, weights);
    return lum;
}

// 1 − Sobel magnitude · strength as opaque grey BGRA.
cv::Mat openCvSketch(const cv::Mat& bgra, float strength) {
    const cv::Mat lum = luminance(bgra);
    cv::Mat dx, dy, magnitude, grey, out;
    cv::Sobel(lum, dx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::Sobel(lum, dy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::magnitude(dx, dy, magnitude);
    magnitude.convertTo(grey, CV_8U, -255.0 * strength, 255.0);
    cv::cvtColor(grey, out, cv::COLOR_GRAY2BGRA);
    return out;
}

cv::Mat stretchedTo(const cv::Mat& picture, cv::Size size) {
    cv::Mat out;
    cv::resize(picture, out, size, 0, 0, cv::INTER_LINEAR);
    return out;
}

void BM_OpenCV_SketchBlend(benchmark::State& state) {
    const auto photo =
        syntheticPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const cv::Mat source = asMat(*photo);
    const cv::Mat texture = stretchedTo(asMat(*paperTexture()), source.size());
    cv::Mat blended;
    for (auto _ : state) {
        cv::addWeighted(openCvSketch(source, 1), 0.7, texture, 0.3, 0, blended);
        benchmark::DoNotOptimize(blended.data);
    }
}

void BM_OpenCV_ColourAdjustments_500x375(benchmark::State& state) {
    const auto photo = syntheticPhoto(500, 375);
    const cv::Mat source = asMat(*photo);
    const float s = 1.3f;
    const float w[3] = {0.0721f, 0.7154f, 0.2125f}; // B, G, R
    cv::Matx44f saturation = cv::Matx44f::zeros();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            saturation(row, column) = (1 - s) * w[column] + (row == column ? s : 0);
    saturation(3, 3) = 1;
    const cv::Scalar brightness(0.05 * 255, 0.05 * 255, 0.05 * 255, 0);
    const double c = 1.2;
    cv::Mat brighter, contrasted, saturated;
    for (auto _ : state) {
        cv::add(source, brightness, brighter);
        brighter.convertTo(contrasted, -1, c, 127.5 * (1 - c));
        cv::transform(contrasted, saturated, saturation);
        benchmark::DoNotOptimize(saturated.data);
    }
}

// The default vignette's per-pixel weights (start 0.3, end 0.75): how much of the
// picture it keeps and how much of its colour it lays over it.
std::pair<cv::Mat, cv::Mat> vignetteWeights(cv::Size size) {
    cv::Mat keep(size, CV_32F), amount(size, CV_32F);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double d =
                std::hypot((x + 0.5) / size.width - 0.5, (y + 0.5) / size.height - 0.5);
            const double t = std::clamp((d - 0.3) / 0.45, 0.0, 1.0);
            amount.at<float>(y, x) = static_cast<float>(t * t * (3 - 2 * t));
            keep.at<float>(y, x) = 1 - amount.at<float>(y, x);
        }
    return {keep, amount};
}

void BM_OpenCV_ToonVignette_500x375(benchmark::State& state) {
    const auto photo = syntheticPhoto(500, 375);
    const cv::Mat source = asMat(*photo);
    const int q = 10;
    cv::Mat posteriseTable(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        posteriseTable.at<std::uint8_t>(i) =
            static_cast<std::uint8_t>(std::floor(std::floor(i / 255.0 * q + 0.5) / q * 255 + 0.5));
    const auto [keep, amount] = vignetteWeights(source.size());
    const cv::Mat black(source.size(), CV_8UC4, cv::Scalar(0, 0, 0, 255));
    cv::Mat dx, dy, magnitude, edges, posterised, out;
    for (auto _ : state) {
        const cv::Mat lum = luminance(source);
        cv::Sobel(lum, dx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::Sobel(lum, dy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::magnitude(dx, dy, magnitude);
        cv::compare(magnitude, 0.2, edges, cv::CMP_GE);
        cv::LUT(source, posteriseTable, posterised);
        posterised.setTo(cv::Scalar(0, 0, 0, 255), edges);
        cv::blendLinear(posterised, black, keep, amount, out);
        benchmark::DoNotOptimize(out.data);
    }
}

// The lookup as OpenCV calls: tile coordinates from per-channel tables, two
// bilinear remaps of the table, mixed by the blue fraction.
struct OpenCvLookup {
    cv::Mat table;
    cv::Mat lowX, highX, lowY, highY, fraction, redOffset, greenOffset;

    explicit OpenCvLookup(const cv::Mat& lookupTable) : table(lookupTable) {
        lowX.create(1, 256, CV_32F);
        highX.create(1, 256, CV_32F);
        lowY.create(1, 256, CV_32F);
        highY.create(1, 256, CV_32F);
        fraction.create(1, 256, CV_32F);
        redOffset.create(1, 256, CV_32F);
        greenOffset.create(1, 256, CV_32F);
        for (int i = 0; i < 256; ++i) {
            const float n = i / 255.0f * 63;
            const float low = std::floor(n), high = std::ceil(n);
            lowX.at<float>(i) = (low - std::floor(low / 8) * 8) * 64;
            lowY.at<float>(i) = std::floor(low / 8) * 64;
            highX.at<float>(i) = (high - std::floor(high / 8) * 8) * 64;
            highY.at<float>(i) = std::floor(high / 8) * 64;
            fraction.at<float>(i) = n - low;
            redOffset.at<float>(i) = i / 255.0f * 63;
            greenOffset.at<float>(i) = i / 255.0f * 63;
        }
    }

    void apply(const cv::Mat& bgra, cv::Mat& out) {
        cv::Mat channels[4];
        cv::split(bgra, channels);
        cv::Mat bx0, by0, bx1, by1, rx, gy, frac;
        cv::LUT(channels[0], lowX, bx0);
        cv::LUT(channels[0], lowY, by0);
        cv::LUT(channels[0], highX, bx1);
        cv::LUT(channels[0], highY, by1);
        cv::LUT(channels[0], fraction, frac);
        cv::LUT(channels[2], redOffset, rx);
        cv::LUT(channels[1], greenOffset, gy);
        cv::Mat low, high;
        cv::remap(table, low, bx0 + rx, by0 + gy, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::remap(table, high, bx1 + rx, by1 + gy, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::Mat keep = 1 - frac;
        cv::blendLinear(low, high, keep, frac, out);
    }
};

void BM_OpenCV_LiveHeavyChain_1280x720(benchmark::State& state) {
    const auto photo = syntheticPhoto(1280, 720);
    const cv::Mat source = asMat(*photo);
    const cv::Mat texture = stretchedTo(asMat(*paperTexture()), source.size());
    const auto lookupPicture = warmLookup();
    OpenCvLookup lookup(asMat(*lookupPicture));
    const float s = 1.2f;
    const float w[3] = {0.0721f, 0.7154f, 0.2125f};
    cv::Matx44f saturation = cv::Matx44f::zeros();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            saturation(row, column) = (1 - s) * w[column] + (row == column ? s : 0);
    saturation(3, 3) = 1;
    const auto [keep, amount] = vignetteWeights(source.size());
    const cv::Mat black(source.size(), CV_8UC4, cv::Scalar(0, 0, 0, 255));
    cv::Mat saturated, blended, looked, out;
    for (auto _ : state) {
        cv::transform(source, saturated, saturation);
        cv::addWeighted(openCvSketch(saturated, 1), 0.7, texture, 0.3, 0, blended);
        lookup.apply(blended, looked);
        cv::blendLinear(looked, black, keep, amount, out);
        benchmark::DoNotOptimize(out.data);
    }
}

} // namespace

BENCHMARK(BM_Filters_SketchBlend)
    ->Args({500, 375})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenCV_SketchBlend)
    ->Args({500, 375})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Filters_ColourAdjustments_500x375)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCV_ColourAdjustments_500x375)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filters_ToonVignette_500x375)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCV_ToonVignette_500x375)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filters_LiveHeavyChain_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCV_LiveHeavyChain_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filters_Lookup_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
