// The sketch camera's live path, end to end: a 1280x720 frame arrives from the
// camera's device, runs through a catalogue filter's live chain on the camera's
// thread into the render view, and becomes the picture the preview view shows.
//
// live/<name>: one iteration is one frame displayed. The device hands over a
// ready frame as fast as the chain takes it (a webcam that is never the
// bottleneck), so the iteration time is the frame time of the chain itself.
// Counters: fps (frames displayed per second) and latency_ms (from the frame's
// arrival to its displayed picture, averaged).
#include "EditorsBenchSupport.h"
#include "editors/SketchCameraRenderView.h"
#include "effects/ListSketchRefactor.h"
#include "platform/filters/Camera.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A device with a frame always ready: each read copies it in and notes when
// the frame arrived.
class ReadyFrameSource final : public filters::CameraFrameSource {
public:
    explicit ReadyFrameSource(graphics::ImagePtr frame) : m_frame(std::move(frame)) {}
    double framesPerSecond() const override { return 0; }
    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
        const auto& bitmap = *m_frame->bitmap();
        for (int y = 0; y < output.height(); ++y)
            std::memcpy(output.mutableRow(y), bitmap.row(y), 4 * std::size_t(output.width()));
        arrival = Clock::now();
        return {};
    }
    Clock::time_point arrival;

private:
    graphics::ImagePtr m_frame;
};

void livePath(benchmark::State& state, FilterDataModelPtr filter, graphics::ImagePtr frame) {
    auto source = std::make_shared<ReadyFrameSource>(frame);
    filters::CameraDevice device;
    device.openSource = [source](int, int) {
        return foundation::Result<std::shared_ptr<filters::CameraFrameSource>>(source);
    };
    filters::Camera::setAvailableDevices({device});
    auto camera = filters::Camera::make(filters::CapturePreset::preset1280x720,
                                        filters::CameraPosition::back, true)
                      .value();
    auto preview = std::make_shared<SketchCameraRenderView>();

    std::mutex mutex;
    std::condition_variable shown;
    std::uint64_t displayed = 0;
    double latencySeconds = 0;
    // On the camera's thread, right after the render view took the frame.
    preview->frames()->setFrameHandler([&] {
        const auto picture = preview->displayedImage();
        benchmark::DoNotOptimize(picture);
        const double latency =
            std::chrono::duration<double>(Clock::now() - source->arrival).count();
        std::lock_guard lock(mutex);
        ++displayed;
        latencySeconds += latency;
        shown.notify_all();
    });
    filter->apply(camera, preview->frames());
    camera->startCapture();
    {
        // The first frames build the chain's caches.
        std::unique_lock lock(mutex);
        shown.wait(lock, [&] { return displayed >= 3; });
        displayed = 0;
        latencySeconds = 0;
    }
    std::uint64_t waitedFor = 0;
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        ++waitedFor;
        shown.wait(lock, [&] { return displayed >= waitedFor; });
    }
    camera->stopCapture();
    filter->removeAllTargets();
    camera->removeAllTargets();
    preview->frames()->setFrameHandler({});
    std::lock_guard lock(mutex);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(displayed), benchmark::Counter::kIsRate);
    state.counters["latency_ms"] = displayed ? 1000 * latencySeconds / displayed : 0;
}

} // namespace

bool registerLivePathBenchmarks() {
    const auto frame = sampleBenchPhoto(1280, 720);
    if (!frame)
        return false;
    for (const auto& filter : *ListSketchRefactor::shared().filters)
        benchmark::RegisterBenchmark(("live/" + filter->name).c_str(), livePath, filter, frame)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}
