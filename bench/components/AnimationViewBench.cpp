// What a playing vector animation costs per frame: rlottie rendering the tune
// icon at the size the filter strip shows it (35 points) and at a large size,
// at scale 3, each benchmark iteration a new frame (so the view's kept frame
// never serves).
#include "platform/components/animation/AnimationView.h"
#include "platform/components/animation/LottieAnimation.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/rendering/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

void AnimationViewNewFrame(benchmark::State& state) {
    foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    auto view = std::make_shared<components::AnimationView>("TuneAnimatedIcon");
    if (!view->animation()) {
        state.SkipWithError("the bundle has no TuneAnimatedIcon");
        return;
    }
    const double side = static_cast<double>(state.range(0));
    view->setFrame(graphics::Rect::make(0, 0, side, side));
    double frame = 0;
    for (auto _ : state) {
        view->setCurrentFrame(frame);
        frame = frame >= 59 ? 0 : frame + 1;
        auto picture = ui::Renderer::snapshot(*view, 3);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(AnimationViewNewFrame)->Arg(35)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
