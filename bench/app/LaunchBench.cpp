// From launch to the home screen's first rendered frame, at scale 2: the
// appearance, the backend core, the ads switch with its first interstitial
// request, the scene and its storyboard window, the home screen's view with
// the filter catalogue loaded from the bundle, the side menu, then one
// rendering of the key window. Target: under 300 ms.
#include "ads/AdmodConfiguration.h"
#include "ads/AdsNibs.h"
#include "app/MainStoryboard.h"
#include "effects/ListSketchRefactor.h"
#include "platform/backend/BackendCore.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Home.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/rendering/Renderer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

void launchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!app::launchApplication())
            state.SkipWithError("launch answered false");
        auto window = ui::Window::keyWindow();
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::snapshot(*window, 2));

        state.PauseTiming();
        ui::Application::shared().terminate();
        dispatch::RunLoop::main().runUntilIdle();
        AdmodConfiguration::shared().allowShowAds_Observers.clear();
        backend::BackendCore::resetForTesting();
        state.ResumeTiming();
    }
    state.counters["filters"] = static_cast<double>(
        ListSketchRefactor::shared().filters.value_or(std::vector<FilterDataModelPtr>{}).size());
}

} // namespace

int main(int argc, char** argv) {
    const auto home =
        std::filesystem::temp_directory_path() / ("velmora-app-bench-" + std::to_string(getpid()));
    foundation::setHomeDirectory(home);
    foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    foundation::Device::setMainScreen({390, 844, 2});
    ads::registerAdsNibs();
    benchmark::RegisterBenchmark("launch to the home screen's first frame at 2x",
                                 launchToFirstFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
