// From the crop screen's Done to a ready sketch editor, on the real screens: the
// application launched with its storyboard, a photo of the given size in the
// crop view pushed over the home screen, then Done tapped through the driver.
// Figures per run, in milliseconds from the tap:
//  - "blocked": how long the tap held the main thread ("blocked cpu": the
//    processor time it used meanwhile);
//  - "overlay": when a progress overlay was first on screen with the main
//    thread free to draw it (target: under 100 ms);
//  - "ready": when the editor had its prepared photo on display, the overlay
//    gone (target: under 1 s for 24 MP).
#include "EditorsBenchSupport.h"
#include "ads/AdmodConfiguration.h"
#include "app/HomeVC.h"
#include "app/MainStoryboard.h"
#include "editors/ArtCartoonScene.h"
#include "editors/EditorScenes.h"
#include "editors/FilterImageVC.h"
#include "effects/FilterImageViewModel.h"
#include "platform/backend/BackendCore.h"
#include "platform/components/crop/CropViewController.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main thread's own processor time: on a busy machine the wall clock also
// counts the time the thread waited for a core.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::shared_ptr<ui::NavigationController> contentNavigation() {
    std::shared_ptr<ui::NavigationController> found;
    const auto window = ui::Window::keyWindow();
    std::function<void(const std::shared_ptr<ui::ViewController>&)> visit =
        [&](const std::shared_ptr<ui::ViewController>& controller) {
            if (!controller || found)
                return;
            if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
                if (!navigation->viewControllers().empty() &&
                    std::dynamic_pointer_cast<HomeVC>(navigation->viewControllers().front())) {
                    found = navigation;
                    return;
                }
            }
            for (const auto& child : controller->children())
                visit(child);
        };
    visit(window ? window->rootViewController() : nullptr);
    return found;
}

// The sample photograph enlarged is far smoother than a camera's picture, and
// its PNG far smaller: a camera's grain makes it weigh what a photo weighs.
graphics::ImagePtr grainyBenchPhoto(int width, int height) {
    const auto smooth = sampleBenchPhoto(width, height);
    auto bitmap = smooth->bitmap()->copy();
    std::uint32_t seed = 12345;
    for (int y = 0; y < bitmap->height(); ++y) {
        std::uint8_t* p = bitmap->row(y);
        for (int x = 0; x < bitmap->width() * 4; ++x) {
            if (x % 4 == 3)
                continue;
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 28) - 8;
            p[x] = static_cast<std::uint8_t>(std::clamp(p[x] + grain, 0, 255));
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

bool overlayShown(FilterImageVC* editor) {
    if (components::ProgressHUD::isVisible())
        return true;
    return editor && editor->isViewLoaded() &&
           editor->view()->viewWithTag(FilterImageVC::LOADING_ADS_POPUP_TAG) != nullptr;
}

void BM_CropDoneToReadySketchEditor(benchmark::State& state) {
    setUpEditorsBench();
    const int width = static_cast<int>(state.range(0));
    const int height = width * 2 / 3;
    const auto photo = grainyBenchPhoto(width, height);
    auto scenes = editors::editorScenes();
    scenes.merge(editors::artCartoonScenes());
    double blocked = 0, blockedCpu = 0, overlay = 0, ready = 0;
    for (auto _ : state) {
        if (!app::launchApplication(scenes)) {
            state.SkipWithError("launch answered false");
            break;
        }
        auto& loop = dispatch::RunLoop::main();
        loop.runUntilIdle();
        const auto navigation = contentNavigation();
        const auto home = std::dynamic_pointer_cast<HomeVC>(navigation->viewControllers().front());
        home->nameVCPush = HomeVC::filterEditorScene;
        auto crop = std::make_shared<components::CropViewController>(
            components::CropViewCroppingStyle::defaultStyle, photo);
        crop->setDelegate(home);
        navigation->pushViewController(crop, false);
        loop.runUntilIdle();
        ui::Driver driver(ui::Window::keyWindow());
        ui::Window::keyWindow()->layoutIfNeeded();
        const auto doneButton = driver.viewWithAccessibilityIdentifier("CropView.Done");

        const auto start = Clock::now();
        const double startCpu = threadMilliseconds();
        driver.tap(*doneButton);
        blocked += millisecondsSince(start);
        blockedCpu += threadMilliseconds() - startCpu;
        const auto editor = [&] {
            return std::dynamic_pointer_cast<FilterImageVC>(navigation->topViewController());
        };
        loop.runUntil([&] { return overlayShown(editor().get()); }, 30);
        overlay += millisecondsSince(start);
        // The editor is handed the picture Home made; it is ready once it has
        // replaced it with its prepared photo and taken the overlay down.
        graphics::ImagePtr handedOver;
        loop.runUntil(
            [&] {
                const auto shown = editor();
                if (!shown)
                    return false;
                if (!handedOver)
                    handedOver = shown->imageSeleted;
                return shown->imageSeleted != handedOver && !overlayShown(shown.get());
            },
            60);
        ready += millisecondsSince(start);

        state.PauseTiming();
        loop.runUntil([] { return false; }, 1.2); // the crop view leaves the stack
        ui::Application::shared().terminate();
        loop.runUntilIdle();
        AdmodConfiguration::shared().allowShowAds_Observers.clear();
        backend::BackendCore::resetForTesting();
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["blocked ms"] = blocked / runs;
    state.counters["blocked cpu ms"] = blockedCpu / runs;
    state.counters["overlay ms"] = overlay / runs;
    state.counters["ready ms"] = ready / runs;
}
BENCHMARK(BM_CropDoneToReadySketchEditor)
    ->Arg(4200) // 12 MP
    ->Arg(6000) // 24 MP
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The part of the tap that is the crop view's own: drawing the cropped photo.
void BM_CropViewCroppedImage(benchmark::State& state) {
    setUpEditorsBench();
    const int width = static_cast<int>(state.range(0));
    const auto crop = std::make_shared<components::CropViewController>(
        components::CropViewCroppingStyle::defaultStyle, grainyBenchPhoto(width, width * 2 / 3));
    crop->loadViewIfNeeded();
    for (auto _ : state)
        benchmark::DoNotOptimize(crop->croppedImage());
}
BENCHMARK(BM_CropViewCroppedImage)->Arg(4200)->Arg(6000)->Unit(benchmark::kMillisecond);

} // namespace
