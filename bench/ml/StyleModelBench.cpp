// Every style model at its own size: a whole run as the editor makes it (compile,
// load, predict) and the prediction alone; and the editor's full path for a
// 12-megapixel photo: squeeze to the model, predict, stretch back, saturation and
// the blend with the photo at full size.
#include "common/ImageHelpers.h"
#include "effects/NSTDemoModel.h"
#include "effects/PixelBufferImage.h"
#include "effects/StyleModelProviders.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/FilterImage.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>

namespace {

// Builds the model file's path from the style's raw value plus ".mlmodel" under the bundle's
// bucket folder.
foundation::Url modelUrl(NSTDemoModel style) {
    return foundation::Url::fileURL(std::filesystem::path(VELMORA_BUNDLE_DIR) / "bucket" /
                                    (style.rawValue() + ".mlmodel"));
}

// Decodes the sample once per process, then on each call draws it stretched into a fresh width x
// height bitmap, so each caller gets its own image at exactly the size it asks for.
graphics::ImagePtr photoAt(int width, int height) {
    static const auto photo = graphics::decodeImageFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                        "samples" / "astronaut.png")
                                  .value();
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    canvas->context().drawImage(*photo, graphics::Rect::make(0, 0, width, height));
    return canvas->makeImage();
}

void compileLoadPredict(benchmark::State& state, NSTDemoModel style) {
    // The layout gives the model's input size and feature names; the photo is drawn at that size.
    const auto layout = effects::styleModelLayout(style);
    const auto photo = photoAt(static_cast<int>(layout.pixelBufferSize.width),
                               static_cast<int>(layout.pixelBufferSize.height));
    for (auto _ : state) {
        // The provider's own steps: compile, load (removing the compiled form), predict.
        auto provider = MLModelProvider::make(modelUrl(style), layout.inputName, layout.outputName,
                                              layout.pixelBufferSize);
        // After SkipWithError the loop must be left, hence the return instead of going on to the
        // prediction.
        if (!provider) {
            state.SkipWithError(provider.error().message.c_str());
            return;
        }
        // Timed each pass together with the compile and load done by make above.
        auto styled = provider.value()->predict(*photo);
        benchmark::DoNotOptimize(styled);
    }
}

void predictOnly(benchmark::State& state, NSTDemoModel style) {
    const auto layout = effects::styleModelLayout(style);
    // Compile and load happen once before the loop, and the compiled form is removed right after
    // loading, so only the prediction is timed.
    auto compiled = ml::Model::compileModel(modelUrl(style));
    auto model = ml::Model::load(compiled.value()).value();
    ml::Model::removeCompiledModel(compiled.value());
    auto buffer = effects::pixelBuffer(*photoAt(static_cast<int>(layout.pixelBufferSize.width),
                                                static_cast<int>(layout.pixelBufferSize.height)));
    // The input dictionary is built once, with the pixel buffer under the model's input name, and
    // reused by every prediction.
    std::map<std::string, ml::FeatureValue> values;
    values.emplace(layout.inputName, ml::FeatureValue::withPixelBuffer(buffer));
    const ml::DictionaryFeatureProvider input(values);
    for (auto _ : state) {
        auto output = model->prediction(input);
        if (!output) {
            state.SkipWithError(output.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(output);
    }
}

// Averages the styled picture with the photo, as the blend slider at one half does.
graphics::ImagePtr blendHalf(const graphics::Image& styled, const graphics::Image& photo) {
    // Works on a copy so the styled image is left unchanged; the photo must be at least as large
    // as the styled image, since its rows are read at the styled image's width.
    auto bitmap = styled.bitmap()->copy();
    const auto& original = *photo.bitmap();
    for (int y = 0; y < bitmap->height(); ++y) {
        std::uint8_t* out = bitmap->row(y);
        const std::uint8_t* in = original.row(y);
        // Width times 4 covers every byte of a row, four per pixel; adding 1 before halving rounds
        // up, e.g. 10 and 13 give 24 / 2 = 12.
        for (int x = 0; x < bitmap->width() * 4; ++x)
            out[x] = static_cast<std::uint8_t>((out[x] + in[x] + 1) / 2);
    }
    return graphics::Image::make(std::move(bitmap));
}

void editorRunTwelveMegapixels(benchmark::State& state, NSTDemoModel style) {
    const auto photo = photoAt(4000, 3000);
    const auto layout = effects::styleModelLayout(style);
    // Compile and load happen once outside the loop, so each pass times only the path from
    // prediction to blend.
    const auto compiled = ml::Model::compileModel(modelUrl(style)).value();
    MLModelProvider provider(ml::Model::load(compiled).value(), layout.inputName, layout.outputName,
                             layout.pixelBufferSize);
    ml::Model::removeCompiledModel(compiled);
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    // The same 1.4 as saturationTwelveMegapixels, so that benchmark times this step alone.
    saturation->setSaturation(1.4f);
    for (auto _ : state) {
        // blendHalf reads the photo over the saturated image's size, so the prediction must come
        // back no larger than 4000 x 3000.
        auto styled = provider.predict(*photo);
        auto saturated = filters::filterImage(styled.value(), saturation);
        auto blended = blendHalf(*saturated, *photo);
        benchmark::DoNotOptimize(blended);
    }
}

// The editor run's steps around the prediction, one at a time, on a 12-megapixel photo.
void squeezeTwelveMegapixels(benchmark::State& state) {
    const auto photo = photoAt(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(common::resizedToPixels(*photo, 720, 720));
}

void stretchToTwelveMegapixels(benchmark::State& state) {
    // Starts from 720 x 720, the size the squeeze benchmark produces, and times enlarging it to
    // the full photo.
    const auto styled = photoAt(720, 720);
    for (auto _ : state)
        benchmark::DoNotOptimize(common::resizedToPixels(*styled, 4000, 3000));
}

void saturationTwelveMegapixels(benchmark::State& state) {
    const auto photo = photoAt(4000, 3000);
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(1.4f);
    for (auto _ : state)
        benchmark::DoNotOptimize(filters::filterImage(photo, saturation));
}

void blendTwelveMegapixels(benchmark::State& state) {
    const auto photo = photoAt(4000, 3000);
    // The styled input is a second full-size copy of the sample, equal in size to the photo as
    // blendHalf needs.
    const auto styled = photoAt(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(blendHalf(*styled, *photo));
}

BENCHMARK(squeezeTwelveMegapixels)->Unit(benchmark::kMillisecond);
BENCHMARK(stretchToTwelveMegapixels)->Unit(benchmark::kMillisecond);
BENCHMARK(saturationTwelveMegapixels)->Unit(benchmark::kMillisecond);
BENCHMARK(blendTwelveMegapixels)->Unit(benchmark::kMillisecond);

// Runs during static initialization, before the main from BENCHMARK_MAIN, so the per-style
// benchmarks exist when the run starts; the bool only gives the lambda somewhere to run.
const bool registered = [] {
    for (const auto style : NSTDemoModel::allCases()) {
        // Each style gets a full-run and a prediction-only benchmark, named by its raw value, with
        // the style passed through to the function and at least 0.5 seconds of runs.
        benchmark::RegisterBenchmark(("CompileLoadPredict/" + style.rawValue()).c_str(),
                                     compileLoadPredict, style)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        benchmark::RegisterBenchmark(("Predict/" + style.rawValue()).c_str(), predictOnly, style)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    }
    // The 12-megapixel editor run is registered only for these three styles, with at least one
    // second of runs each.
    for (const auto style :
         {NSTDemoModel(NSTDemoModel::artFilter1), NSTDemoModel(NSTDemoModel::Horse),
          NSTDemoModel(NSTDemoModel::CandyModel)})
        benchmark::RegisterBenchmark(("EditorRun12MP/" + style.rawValue()).c_str(),
                                     editorRunTwelveMegapixels, style)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
