// The style editor's whole run for a 12-megapixel photo, step by step as the screen
// makes it: the copy fitted to the screen, the squeeze to the model's size, the
// prediction, the stretch back, the saturation preset and the dissolve blend with
// the photo (both at full size on the filter framework), and SAVE's redraw of the
// shown picture at the photo's size. "WholeRun" chains the run's steps once. The
// folder's benchmark main lives in EditorsBench.cpp.
#include "common/ImageHelpers.h"
#include "effects/NSTDemoModel.h"
#include "effects/PixelBufferImage.h"
#include "effects/StyleModelProviders.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/PictureInput.h"
#include "platform/filters/PictureOutput.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageRenderer.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;
// The style fixes both the model file's name and the provider kind that makeProvider asks for.
const NSTDemoModel style = NSTDemoModel::artFilter1;

graphics::ImagePtr photoAt(int width, int height) {
    // The sample is decoded only on the first call; value() assumes the decode succeeded.
    static const auto sample = graphics::decodeImageFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                         "samples" / "coffee.png")
                                   .value();
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    // The sample is stretched to fill the whole width by height canvas, so its aspect ratio is not
    // kept.
    canvas->context().drawImage(*sample, graphics::Rect::make(0, 0, width, height));
    return canvas->makeImage();
}

const graphics::ImagePtr& twelveMegapixelPhoto() {
    // Built on first use and shared by every benchmark here, so drawing the 4000 x 3000 photo is
    // never inside a timed loop.
    static const auto photo = photoAt(photoWidth, photoHeight);
    return photo;
}

std::unique_ptr<MLModelProvider> makeProvider() {
    const auto url = foundation::Url::fileURL(std::filesystem::path(VELMORA_BUNDLE_DIR) / "bucket" /
                                              (style.rawValue() + ".mlmodel"));
    auto provider = effects::createCorrespondingModelProvider(url, style);
    // Gives nullptr when no provider could be made for the file.
    return provider ? std::move(provider).value() : nullptr;
}

graphics::ImagePtr saturated(const graphics::ImagePtr& picture, float value) {
    // A new adjustment is made on every call, so building the filter is counted with its run.
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(value);
    return filters::filterImage(picture, saturation);
}

// The screen's blend: the photo first, the styled picture second, into an output.
graphics::ImagePtr blended(const graphics::ImagePtr& photo, const graphics::ImagePtr& styled,
                           float mix) {
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(mix);
    auto first = std::make_shared<filters::PictureInput>(photo);
    auto second = std::make_shared<filters::PictureInput>(styled);
    auto output = std::make_shared<filters::PictureOutput>(false);
    // Filled through the callback below, which holds a reference to it; it stays empty if the
    // output never hands over an image.
    graphics::ImagePtr result;
    output->setImageAvailableCallback([&](const graphics::ImagePtr& image) { result = image; });
    first->addTarget(blend);
    second->addTarget(blend);
    blend->addTarget(output);
    // Both inputs must be processed before the result is read; the blend's output arrives through
    // the callback.
    first->processImage();
    second->processImage();
    return result;
}

graphics::ImagePtr redrawnAtPhotoSize(const graphics::ImagePtr& shown) {
    const graphics::Size size{photoWidth, photoHeight};
    graphics::ImageRenderer renderer(size, graphics::ImageRendererFormat{1, false});
    return renderer.image([&](graphics::GraphicsContext& context) {
        // The shown picture is stretched into the full 4000 x 3000 rectangle.
        context.drawImage(*shown, graphics::Rect{{0, 0}, size});
    });
}

void BM_ArtCartoonFitToScreen(benchmark::State& state) {
    // The screen is 390 points wide, so the fitted copy is 390 by 390 x 3000 / 4000 = 292.5
    // points, keeping the photo's 4:3 shape.
    foundation::Device::setMainScreen({390, 844, 3});
    const auto& photo = twelveMegapixelPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(common::resized(*photo, {390, 292.5}));
}

void BM_ArtCartoonSqueeze(benchmark::State& state) {
    const auto& photo = twelveMegapixelPhoto();
    // Squeezing to 720 x 720 pixels turns the 4:3 photo into a square without keeping its shape.
    for (auto _ : state)
        benchmark::DoNotOptimize(common::resizedToPixels(*photo, 720, 720));
}

void BM_ArtCartoonPredict(benchmark::State& state) {
    auto provider = makeProvider();
    // The squeeze and the pixel buffer are made before the loop, so only the prediction is timed.
    const auto squeezed = common::resizedToPixels(*twelveMegapixelPhoto(), 720, 720);
    auto buffer = effects::pixelBuffer(*squeezed);
    const MLModelProviderInput input{buffer, provider->inputName};
    for (auto _ : state)
        benchmark::DoNotOptimize(provider->prediction(input));
}

void BM_ArtCartoonStretchBack(benchmark::State& state) {
    // Starts from a 720 x 720 picture, the model's size, and stretches it to the photo's 4000 x
    // 3000.
    const auto styled = photoAt(720, 720);
    for (auto _ : state)
        benchmark::DoNotOptimize(common::resizedToPixels(*styled, photoWidth, photoHeight));
}

void BM_ArtCartoonSaturation(benchmark::State& state) {
    const auto& photo = twelveMegapixelPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(saturated(photo, 1.5f));
}

void BM_ArtCartoonBlend(benchmark::State& state) {
    const auto& photo = twelveMegapixelPhoto();
    // The styled picture is brought to the photo's size before the loop, so both blend inputs
    // match and only the blend is timed.
    const auto styled = common::resizedToPixels(*photoAt(720, 720), photoWidth, photoHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(blended(photo, styled, 0.5f));
}

void BM_ArtCartoonSaveRedraw(benchmark::State& state) {
    const auto& photo = twelveMegapixelPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(redrawnAtPhotoSize(photo));
}

// Squeeze, predict, stretch back, blend at one half, saturation 1.5 (the model is
// compiled and loaded once; bench/ml measures that step).
void BM_ArtCartoonWholeRun(benchmark::State& state) {
    const auto& photo = twelveMegapixelPhoto();
    auto provider = makeProvider();
    for (auto _ : state) {
        // value() assumes the prediction succeeded.
        auto styled = provider->predict(*photo).value();
        // Saturation is applied to the blend's output, after the dissolve.
        benchmark::DoNotOptimize(saturated(blended(photo, styled, 0.5f), 1.5f));
    }
}

BENCHMARK(BM_ArtCartoonFitToScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtCartoonSqueeze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtCartoonPredict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtCartoonStretchBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtCartoonSaturation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtCartoonBlend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtCartoonSaveRedraw)->Unit(benchmark::kMillisecond);
// A run of at least two seconds, because each iteration of the whole run is long.
BENCHMARK(BM_ArtCartoonWholeRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
