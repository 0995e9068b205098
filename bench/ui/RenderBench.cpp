// How long the renderer takes to draw a full phone screen at scale 2: the figure
// that decides whether an interactive window can redraw every frame (a screen
// drawn again), and what the first frame of a new screen costs.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/StackView.h"
#include "platform/ui/views/VisualEffectView.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

using graphics::Color;
using graphics::Rect;

// A photograph-like picture: smooth gradients with some texture, 1200 x 800 pixels.
graphics::ImagePtr photo() {
    auto bitmap = graphics::Bitmap::make(1200, 800);
    for (int y = 0; y < 800; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < 1200; ++x) {
            row[x * 4 + 0] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.01));
            row[x * 4 + 1] = static_cast<std::uint8_t>(128 + 100 * std::cos(y * 0.013));
            row[x * 4 + 2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            row[x * 4 + 3] = 255;
        }
    }
    return graphics::Image::make(bitmap);
}

// An editor-like screen: a photo, a title, a strip of thumbnails, sliders, a blurred
// caption band, and a bar of rounded buttons.
std::shared_ptr<ui::Window> editorScreen(const graphics::ImagePtr& picture) {
    auto window = std::make_shared<ui::Window>(Rect::make(0, 0, 390, 844));
    window->setBackgroundColor(Color{0.95, 0.94, 0.9, 1});
    auto title = std::make_shared<ui::Label>("Sketch Effects");
    if (auto font = graphics::Font::named("CabinSketch-Bold", 24))
        title->setFont(*font);
    title->setFrame(Rect::make(16, 50, 358, 40));
    window->addSubview(title);
    auto main = std::make_shared<ui::ImageView>(picture);
    main->setFrame(Rect::make(0, 100, 390, 420));
    main->setContentMode(ui::ContentMode::scaleAspectFill);
    main->setClipsToBounds(true);
    window->addSubview(main);
    auto band =
        std::make_shared<ui::VisualEffectView>(ui::BlurStyle::dark, Rect::make(0, 460, 390, 60));
    auto caption = std::make_shared<ui::Label>("Coal 2");
    caption->setTextColor(Color::white());
    caption->setFrame(band->bounds());
    caption->setTextAlignment(graphics::TextAlignment::center);
    band->contentView()->addSubview(caption);
    window->addSubview(band);
    for (int i = 0; i < 5; ++i) {
        auto thumb = std::make_shared<ui::ImageView>(picture);
        thumb->setFrame(Rect::make(8 + i * 76, 530, 70, 70));
        thumb->setContentMode(ui::ContentMode::scaleAspectFill);
        thumb->setClipsToBounds(true);
        thumb->layer().setCornerRadius(8);
        thumb->layer().setBorderWidth(i == 1 ? 2 : 0);
        thumb->layer().setBorderColor(Color{0, 0.48, 1, 1});
        window->addSubview(thumb);
    }
    for (int i = 0; i < 3; ++i) {
        auto slider = std::make_shared<ui::Slider>(Rect::make(32, 620 + i * 40, 326, 31));
        slider->setValue(0.3 * (i + 1));
        window->addSubview(slider);
    }
    std::vector<std::shared_ptr<ui::View>> buttons;
    for (const char* name : {"Delete", "Share"}) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
        button->setTitle(name);
        button->setBackgroundColor(Color::black().withAlpha(0.5));
        button->layer().setCornerRadius(8);
        button->layer().setShadowOpacity(0.3);
        buttons.push_back(button);
    }
    auto bar = ui::StackView::make(buttons);
    bar->setDistribution(ui::StackDistribution::fillEqually);
    bar->setSpacing(10);
    bar->setFrame(Rect::make(85, 756, 220, 44));
    window->addSubview(bar);
    window->layoutIfNeeded();
    return window;
}

void BM_RenderFullScreenAtScale2(benchmark::State& state) {
    const auto picture = photo();
    const auto window = editorScreen(picture);
    for (auto _ : state) {
        auto image = ui::Renderer::snapshot(*window, 2);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderFullScreenAtScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of a new screen: pictures are scaled and shadows blurred afresh.
void BM_RenderNewScreenAtScale2(benchmark::State& state) {
    const auto picture = photo();
    for (auto _ : state) {
        state.PauseTiming();
        const auto window = editorScreen(picture);
        state.ResumeTiming();
        auto image = ui::Renderer::snapshot(*window, 2);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderNewScreenAtScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
