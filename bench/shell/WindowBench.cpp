// The window's two figures a person feels: from start to the first frame on
// screen (window opened, application launched, its first screen drawn and
// shown), and a redraw after a tap (the touch through hit testing, the main
// loop's work, the frame drawn and presented). Run it on a display, or with
// SDL_VIDEODRIVER=offscreen (or under xvfb-run) without one.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Home.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/rendering/Renderer.h"
#include "shell/DesktopWindow.h"
#include "shell/ProgramAssembly.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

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
        if (auto launched = shell::launchVelmora(); !launched) {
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
// Once: the first start of a process is the one a person waits for.
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// One window for the benchmarks that follow, opened once: SDL's video drivers do not
// promise to open again and again in one process.
DesktopWindow* sharedWindow(benchmark::State& state) {
    static std::unique_ptr<DesktopWindow> window;
    static std::string failure;
    if (!window && failure.empty()) {
        auto opened = DesktopWindow::open();
        if (!opened)
            failure = opened.error().message;
        else if (auto launched = shell::launchVelmora(); !launched)
            failure = launched.error().message;
        else
            window = std::move(opened.value());
    }
    if (!window)
        state.SkipWithError(failure.c_str());
    return window.get();
}

void RedrawAfterATap(benchmark::State& state) {
    prepareHome();
    auto* window = sharedWindow(state);
    if (!window)
        return;
    auto& shell = *window;
    shell.draw();
    // The status bar's spot: the tap goes through hit testing and the whole window is
    // drawn again, while the screen stays as it is for the next tap.
    const int x = 195 * shell.scale();
    const int y = 20 * shell.scale();
    for (auto _ : state) {
        for (const auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        const int before = shell.framesDrawn();
        shell.step(0);
        if (shell.framesDrawn() != before + 1) {
            state.SkipWithError("the tap drew no frame");
            break;
        }
    }
}
BENCHMARK(RedrawAfterATap)->Unit(benchmark::kMillisecond);

// The part of a redraw that is the toolkit's: the key window drawn into a picture at
// the window's scale, without handing it to the display.
void DrawTheHomeScreen(benchmark::State& state) {
    prepareHome();
    auto* window = sharedWindow(state);
    if (!window)
        return;
    auto key = ui::Window::keyWindow();
    key->layoutIfNeeded();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::Renderer::snapshot(*key, window->scale()));
}
BENCHMARK(DrawTheHomeScreen)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
