// The crop view's first frame on a 12-megapixel photo: making the controller,
// its screen-sized copy of the photo, laying it out in a phone window and drawing
// the window at the screen's scale (target: under 50 ms). The redraw of an
// unchanged crop screen shows what each later frame costs.
#include "platform/components/ScreenSizedCopy.h"
#include "platform/components/crop/CropViewController.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/rendering/Renderer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

// A 4000 x 3000 photograph-like picture, made once.
const graphics::ImagePtr& twelveMegapixels() {
    static const graphics::ImagePtr picture = [] {
        auto bitmap = graphics::Bitmap::make(4000, 3000, graphics::AlphaInfo::noneSkipFirst);
        for (int y = 0; y < 3000; ++y) {
            std::uint8_t* row = bitmap->row(y);
            for (int x = 0; x < 4000; ++x) {
                row[x * 4 + 0] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.003));
                row[x * 4 + 1] = static_cast<std::uint8_t>(128 + 100 * std::cos(y * 0.004));
                row[x * 4 + 2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
                row[x * 4 + 3] = 255;
            }
        }
        return graphics::Image::make(bitmap);
    }();
    return picture;
}

std::shared_ptr<ui::Window> phoneWindow() {
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setSafeAreaInsets({47, 0, 34, 0});
    return window;
}

void CropViewFirstFrame(benchmark::State& state) {
    const auto& photo = twelveMegapixels();
    const double scale = ui::Screen::main().scale();
    for (auto _ : state) {
        auto window = phoneWindow();
        auto crop = std::make_shared<components::CropViewController>(
            components::CropViewCroppingStyle::defaultStyle, photo);
        window->setRootViewController(crop);
        window->layoutIfNeeded();
        auto frame = ui::Renderer::snapshot(*window, scale);
        benchmark::DoNotOptimize(frame);
        window->setRootViewController(nullptr);
    }
    state.counters["scale"] = scale;
}
BENCHMARK(CropViewFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void CropViewRedraw(benchmark::State& state) {
    auto window = phoneWindow();
    auto crop = std::make_shared<components::CropViewController>(
        components::CropViewCroppingStyle::defaultStyle, twelveMegapixels());
    window->setRootViewController(crop);
    window->layoutIfNeeded();
    const double scale = ui::Screen::main().scale();
    for (auto _ : state) {
        auto frame = ui::Renderer::snapshot(*window, scale);
        benchmark::DoNotOptimize(frame);
    }
    window->setRootViewController(nullptr);
}
BENCHMARK(CropViewRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The one pass over the photo that the first frame pays for.
void ScreenSizedCopyOf12Megapixels(benchmark::State& state) {
    const auto& photo = twelveMegapixels();
    for (auto _ : state) {
        auto copy = components::screenSizedCopy(photo, {1170, 878});
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(ScreenSizedCopyOf12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
