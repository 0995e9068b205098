// The window's two figures a person feels: from start to the first frame on
// screen (window opened, application launched, its first screen drawn and
// shown), and a redraw after a tap (the touch through hit testing, the main
// loop's work, the frame drawn and presented). Run it on a display, or with
// SDL_VIDEODRIVER=offscreen (or under xvfb-run) without one.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Home.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "shell/DesktopWindow.h"
#include "shell/ProgramAssembly.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void prepareHome() {
    static const bool prepared = [] {
        foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
        const auto home = std::filesystem::temp_directory_path() / "velmora-shell-bench";
        std::filesystem::create_directories(home);
        foundation::setHomeDirectory(home);
        return true;
    }();
    (void)prepared;
}

void StartToFirstFrame(benchmark::State& state) {
    prepareHome();
    for (auto _ : state) {
        auto window = DesktopWindow::open();
        if (!window) {
            state.SkipWithError(window.error().message.c_str());
            return;
        }
        if (auto launched = launchVelmora(); !launched) {
            state.SkipWithError(launched.error().message.c_str());
            return;
        }
        window.value()->draw();
        state.PauseTiming();
        ui::Application::shared().terminate();
        window.value().reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void RedrawAfterATap(benchmark::State& state) {
    prepareHome();
    auto window = DesktopWindow::open();
    if (!window) {
        state.SkipWithError(window.error().message.c_str());
        return;
    }
    if (auto launched = launchVelmora(); !launched) {
        state.SkipWithError(launched.error().message.c_str());
        return;
    }
    auto& shell = *window.value();
    shell.draw();
    // An empty spot of the screen: the tap reaches the toolkit and the frame is drawn
    // again, without leaving the screen.
    const graphics::Point spot{195, 830};
    for (auto _ : state) {
        shell.input().press(spot);
        shell.input().release(spot);
        shell.step(0);
    }
    ui::Application::shared().terminate();
}
BENCHMARK(RedrawAfterATap)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
