// Every catalogue filter through the real chain builders:
//  - still/<name>: a 500x375 working copy through the still-picture chain, the
//    way the sketch editor runs a tapped filter (operations, texture and lookup
//    pictures made anew each run, as the editor does);
//  - live/<name>: a 1280x720 frame through the filter's stored live chain into a
//    render view, the sketch camera's steady state.
// Each also reports `cpu_ms`: the whole process's processor time per run (every
// thread's), which other load on a shared machine distorts less than wall time.
// The photo is the sample chelsea.png; the textures and tables are the bundle's.
// After the usual report, a table names every filter beside the speed targets.
#include "TargetReporter.h"
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

graphics::ImagePtr samplePhoto(int width, int height) {
    const auto decoded = graphics::decodeImageFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                   "samples/chelsea.png");
    if (!decoded)
        return nullptr;
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    canvas->context().drawImage(*decoded.value(), graphics::Rect::make(0, 0, width, height));
    return canvas->makeImage();
}

// A 500x375 working copy through any filter, and a 1280x720 frame through any
// live chain, in milliseconds on an 8-core machine.
constexpr SpeedTargets speedTargets{3, 6};

// Made just before a benchmark's loop; sets `cpu_ms` when the loop is over.
class ProcessorTime {
public:
    explicit ProcessorTime(benchmark::State& state) : m_state(state), m_started(std::clock()) {}
    ~ProcessorTime() {
        const double seconds = static_cast<double>(std::clock() - m_started) / CLOCKS_PER_SEC;
        m_state.counters[processorTimeCounter] =
            benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
    }
    ProcessorTime(const ProcessorTime&) = delete;
    ProcessorTime& operator=(const ProcessorTime&) = delete;

private:
    benchmark::State& m_state;
    std::clock_t m_started;
};

void stillChain(benchmark::State& state, FilterDataModelPtr filter, graphics::ImagePtr photo) {
    ProcessorTime processorTime(state);
    for (auto _ : state) {
        auto picture = effects::filteredPicture(*filter, photo);
        if (!picture) {
            state.SkipWithError("the chain delivered no picture");
            break;
        }
        benchmark::DoNotOptimize(picture);
    }
}

void liveChain(benchmark::State& state, FilterDataModelPtr filter, graphics::ImagePtr frame) {
    // Build the live chain on a camera, then feed it frames from a picture input
    // in place of the camera, so each iteration is exactly one frame.
    auto camera = filters::Camera::make(filters::CapturePreset::preset1280x720,
                                        filters::CameraPosition::back, false)
                      .value();
    auto renderView = std::make_shared<filters::RenderView>();
    filter->apply(camera, renderView);
    camera->stopCapture();
    camera->removeAllTargets();
    auto input = std::make_shared<filters::PictureInput>(frame);
    if (filter->operationBeforeBlend)
        filters::connect(input, filter->operationBeforeBlend);
    else
        filters::connect(input, renderView);
    {
        ProcessorTime processorTime(state);
        for (auto _ : state)
            input->processImage();
    }
    state.counters["frames"] = static_cast<double>(renderView->frameCount());
    filter->removeAllTargets();
}

} // namespace

int main(int argc, char** argv) {
    const auto home = std::filesystem::temp_directory_path() /
                      ("velmora-effects-bench-" + std::to_string(getpid()));
    foundation::setHomeDirectory(home);
    foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    ListSketchRefactor::shared().loadFilters();
    const auto workingCopy = samplePhoto(500, 375);
    const auto frame = samplePhoto(1280, 720);
    if (!workingCopy || !frame) {
        std::fprintf(stderr, "effects_bench: samples/chelsea.png is missing\n");
        return 1;
    }
    std::vector<std::string> filterNames;
    for (const auto& filter : *ListSketchRefactor::shared().filters) {
        filterNames.push_back(filter->name);
        benchmark::RegisterBenchmark(("still/" + filter->name).c_str(), stillChain, filter,
                                     workingCopy)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("live/" + filter->name).c_str(), liveChain, filter, frame)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    TargetReporter reporter(std::move(filterNames), speedTargets);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
