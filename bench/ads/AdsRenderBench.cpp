// What an ad costs on screen, at scale 2: a native Medium template made from its
// nib, filled with a house ad and drawn, and a banner received, placed at the
// bottom of its container and drawn. Each must fit well inside one 60 Hz frame
// (16.7 ms) to appear without a dropped frame.
#include "ads/AdsBanner.h"
#include "ads/AdsNative.h"
#include "ads/AdsNativeHelper.h"
#include "ads/AdsNibs.h"
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Home.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/rendering/Renderer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

using graphics::Rect;

// One house ad of the bundle, as the embedded source answers it.
std::optional<adsdk::AdCreative> houseAd(adsdk::AdFormat format) {
    // The source answers through a completion, so the main run loop is turned until it has
    // answered or the limit of 10 passes.
    const auto source = adsdk::makeConfiguredAdSource();
    std::optional<foundation::Result<adsdk::AdCreative>> answer;
    source->fetch(
        {"bench", format, 390, 844, std::nullopt},
        [&](foundation::Result<adsdk::AdCreative> result) { answer = std::move(result); });
    dispatch::RunLoop::main().runUntil([&] { return answer.has_value(); }, 10);
    // No answer within the limit and a failed result both give nullopt, and main then exits with
    // 1.
    if (!answer || !*answer)
        return std::nullopt;
    return answer->value();
}

// Answers every banner request at once (in the next main-queue turn) with one creative.
class InstantSource final : public adsdk::AdSource {
public:
    explicit InstantSource(adsdk::AdCreative creative) : m_creative(std::move(creative)) {}
    // The completion is queued for the next main-queue turn rather than called here, so loadAd
    // returns before the creative arrives; the banner benchmark runs the queue to deliver it. Each
    // request gets its own copy of the creative.
    void fetch(const adsdk::AdFetch&, adsdk::AdFetchCompletion completion) override {
        dispatch::mainQueue().async(
            [creative = m_creative, completion = std::move(completion)] { completion(creative); });
    }

private:
    adsdk::AdCreative m_creative;
};

struct Screen {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(Rect::make(0, 0, 390, 844));
    std::shared_ptr<ui::ViewController> controller = std::make_shared<ui::ViewController>();
    Screen() {
        window->setSafeAreaInsets({47, 0, 34, 0});
        window->makeKeyAndVisible();
        window->setRootViewController(controller);
    }
    // Detaches the controller from the window before both are released.
    ~Screen() { window->setRootViewController(nullptr); }
};

void nativeMediumFilledAndRendered(benchmark::State& state, adsdk::AdCreative creative) {
    Screen screen;
    // Each iteration builds a new container and template, fills, lays out and draws them, then
    // removes the container so views do not pile up across iterations. Loading the nib therefore
    // counts in the time.
    for (auto _ : state) {
        auto container = std::make_shared<ui::View>(Rect::make(0, 120, 390, 390));
        screen.controller->view()->addSubview(container);
        auto ads = std::make_shared<AdsNative>();
        ads->currentViewController = screen.controller;
        ads->containerView = container;
        ads->nativeAdView = AdsNativeHelper::makeNativeAdView(AdViewType::Medium);
        ads->fillNativeAdView(std::make_shared<adsdk::NativeAd>(creative, screen.controller));
        // Laid out first so the snapshot draws the filled template at its final frames.
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::snapshot(*container, 2));
        container->removeFromSuperview();
    }
}

// The next frames of a screen that shows a filled template: drawn again, unchanged.
void nativeMediumRedrawn(benchmark::State& state, adsdk::AdCreative creative) {
    // Everything up to the loop is untimed setup; only the snapshot of the unchanged container
    // repeats.
    Screen screen;
    auto container = std::make_shared<ui::View>(Rect::make(0, 120, 390, 390));
    screen.controller->view()->addSubview(container);
    auto ads = std::make_shared<AdsNative>();
    ads->currentViewController = screen.controller;
    ads->containerView = container;
    ads->nativeAdView = AdsNativeHelper::makeNativeAdView(AdViewType::Medium);
    ads->fillNativeAdView(std::make_shared<adsdk::NativeAd>(creative, screen.controller));
    screen.window->layoutIfNeeded();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::Renderer::snapshot(*container, 2));
}

void bannerPlacedAndRendered(benchmark::State& state, adsdk::AdCreative creative) {
    Screen screen;
    // All banner requests now go to InstantSource. Nothing shown resets it after the benchmark.
    adsdk::MobileAds::shared().setAdSource(std::make_shared<InstantSource>(creative));
    // The fade-in would draw the first frame at alpha 0: measure the banner itself.
    ui::setAnimationsEnabled(false);
    for (auto _ : state) {
        auto container = std::make_shared<ui::View>(Rect::make(0, 760, 390, 50));
        screen.controller->view()->addSubview(container);
        const auto banner = AdsBanner::make(screen.controller, container);
        banner->loadAd();
        // Delivers the queued creative and any work its arrival queues, so the banner sits in its
        // container before layout and drawing.
        dispatch::RunLoop::main().runUntilIdle();
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::snapshot(*container, 2));
        container->removeFromSuperview();
    }
    // Turned back on so anything run afterwards animates normally.
    ui::setAnimationsEnabled(true);
}

} // namespace

int main(int argc, char** argv) {
    // The process id keeps the home of each run apart; the whole directory is removed before main
    // returns.
    const auto home =
        std::filesystem::temp_directory_path() / ("velmora-ads-bench-" + std::to_string(getpid()));
    foundation::setHomeDirectory(home);
    foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    ads::registerAdsNibs();
    // Both house ads are read before any benchmark runs, so fetching them stays outside every
    // measurement.
    const auto native = houseAd(adsdk::AdFormat::native);
    const auto banner = houseAd(adsdk::AdFormat::banner);
    if (!native || !banner) {
        std::fprintf(stderr, "ads_bench: the bundle's house ads cannot be read\n");
        return 1;
    }
    // Wall time in milliseconds, so waiting on the main loop counts and figures compare directly
    // with a 16.7 ms frame.
    benchmark::RegisterBenchmark("native/Medium filled and rendered at 2x",
                                 nativeMediumFilledAndRendered, *native)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("native/Medium redrawn at 2x", nativeMediumRedrawn, *native)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("banner placed and rendered at 2x", bannerPlacedAndRendered,
                                 *banner)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The error code form of remove_all does not throw, so a failed cleanup leaves the exit status
    // 0.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
