// The synthetic camera: creation failure, frames into a render view, stopping,
// mirroring, and a live chain that reuses its framebuffers.
#include "FilterTestSupport.h"
#include "FrameWaiter.h"
#include "platform/filters/Blends.h"
#include "platform/filters/Camera.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/RenderView.h"
#include "platform/filters/Vignette.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace filtertests;

namespace {

// A sanitizer build sharing the machine with a parallel test run can take a
// second a frame.
constexpr std::chrono::seconds loadedRunTimeout{60};

// Each test replaces the process-wide list of synthetic devices, so SetUp saves the list and
// TearDown puts it back; without that, one test's devices would carry over into the next.
class FilterCamera : public ::testing::Test {
protected:
    void SetUp() override { m_devices = filters::Camera::availableDevices(); }
    void TearDown() override { filters::Camera::setAvailableDevices(m_devices); }

    // Reports a failed creation with its error message through EXPECT_TRUE and returns nullptr, so
    // the caller's ASSERT_TRUE on the result ends the test instead of dereferencing an empty
    // camera.
    static std::shared_ptr<filters::Camera>
    makeCamera(filters::CameraPosition position,
               filters::CapturePreset preset = filters::CapturePreset::preset1280x720) {
        auto camera = filters::Camera::make(preset, position, true);
        EXPECT_TRUE(camera) << camera.error().message;
        return camera ? camera.value() : nullptr;
    }

private:
    std::vector<filters::CameraDevice> m_devices;
};

TEST_F(FilterCamera, CreationFailsWithoutADeviceAtThatPosition) {
    // Only a back device is listed, so asking for the front one must fail with a message that
    // names "front", while the back one is still made.
    filters::Camera::setAvailableDevices({{filters::CameraPosition::back, 30, nullptr}});
    auto front = filters::Camera::make(filters::CapturePreset::preset1280x720,
                                       filters::CameraPosition::front, true);
    ASSERT_FALSE(front);
    EXPECT_NE(front.error().message.find("front"), std::string::npos);
    EXPECT_TRUE(filters::Camera::make(filters::CapturePreset::preset1280x720,
                                      filters::CameraPosition::back, true));

    // A back device with a 4 x 4 picture, the 640x480 preset and the last argument false: creation
    // must fail here as well.
    filters::Camera::setAvailableDevices(
        {{filters::CameraPosition::back, 30, graphics::Image::withoutBitmap({4, 4})}});
    EXPECT_FALSE(filters::Camera::make(filters::CapturePreset::preset640x480,
                                       filters::CameraPosition::back, false));
}

TEST_F(FilterCamera, DeliversFramesToARenderViewUntilStopped) {
    filters::Camera::setAvailableDevices({{filters::CameraPosition::back, 240, nullptr}});
    auto camera = makeCamera(filters::CameraPosition::back);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->width(), 1280);
    EXPECT_EQ(camera->height(), 720);
    auto view = std::make_shared<filters::RenderView>();
    FrameWaiter waiter(*view, loadedRunTimeout);
    // No frame has arrived yet, because the view is not connected to anything.
    EXPECT_FALSE(view->currentImage());
    filters::connect(camera, view);
    camera->startCapture();
    EXPECT_TRUE(camera->isCapturing());
    // Waits through FrameWaiter with the long time-out, not a fixed sleep, because frames come in
    // real time from the camera's own thread.
    ASSERT_TRUE(waiter.waitForFrames(3));
    camera->stopCapture();
    EXPECT_FALSE(camera->isCapturing());
    // stopCapture returns once no frame is on its way: the count is final.
    const auto delivered = view->frameCount();
    // The camera's count and the view's count match, so every frame the camera counted reached the
    // view.
    EXPECT_EQ(camera->frameCount(), delivered);
    const auto image = view->currentImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), (graphics::Size{1280, 720}));

    // Capture resumes after a stop.
    camera->startCapture();
    ASSERT_TRUE(waiter.waitForFrames(delivered + 2));
    // Targets are removed while capture is still running; the count read right after is the
    // baseline for the check below.
    camera->removeAllTargets();
    const auto afterDisconnect = view->frameCount();
    camera->stopCapture();
    // Frames captured after the disconnect must not reach the view, so its count stays at the
    // baseline.
    EXPECT_EQ(view->frameCount(), afterDisconnect);
}

TEST_F(FilterCamera, ShowsADevicePictureMirroredForTheFrontCameraWhenAsked) {
    // Red on the left and blue on the right, so a horizontal flip shows as the colour at the left
    // edge.
    const auto picture = makeImage(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    filters::Camera::setAvailableDevices({{filters::CameraPosition::front, 240, picture}});
    for (const bool mirror : {false, true}) {
        auto camera = makeCamera(filters::CameraPosition::front);
        ASSERT_TRUE(camera);
        camera->setHorizontallyMirrorFrontFacingCamera(mirror);
        EXPECT_EQ(camera->horizontallyMirrorFrontFacingCamera(), mirror);
        auto view = std::make_shared<filters::RenderView>();
        FrameWaiter waiter(*view, loadedRunTimeout);
        filters::connect(camera, view);
        camera->startCapture();
        ASSERT_TRUE(waiter.waitForFrames(1));
        camera->stopCapture();
        const auto image = view->currentImage();
        ASSERT_TRUE(image);
        // Column 0 at row 360, halfway down the 720-row frame: unmirrored it is red, mirrored it
        // is the picture's right-hand blue.
        const Rgba left = pixelAt(*image, 0, 360);
        EXPECT_EQ(left, mirror ? (Rgba{0, 0, 255, 255}) : (Rgba{255, 0, 0, 255}));
    }
}

// Frames flow camera, saturation, sketch, dissolve blend (its second input the 300x200 texture),
// lookup, vignette, view.
TEST_F(FilterCamera, ALiveChainReusesItsFramebuffers) {
    filters::Camera::setAvailableDevices({{filters::CameraPosition::back, 240, nullptr}});
    // Reuse does not depend on the frame size; the small preset keeps the test
    // quick under a loaded sanitizer run.
    auto camera = makeCamera(filters::CameraPosition::back, filters::CapturePreset::preset640x480);
    ASSERT_TRUE(camera);
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(
        std::make_shared<filters::PictureInput>(solidImage(512, 512, {10, 20, 30, 255})));
    // The table picture is processed once, before capture, so the lookup has its table before the
    // first frame arrives.
    lookup->lookupImage()->processImage();
    auto vignette = std::make_shared<filters::Vignette>();
    auto view = std::make_shared<filters::RenderView>();
    FrameWaiter waiter(*view, loadedRunTimeout);
    filters::connect(camera, saturation);
    filters::connect(saturation, sketch);
    filters::connect(sketch, blend);
    auto texture = std::make_shared<filters::PictureInput>(solidImage(300, 200, {90, 90, 90, 255}));
    filters::connect(texture, blend);
    filters::connect(blend, lookup);
    filters::connect(lookup, vignette);
    filters::connect(vignette, view);
    camera->startCapture();
    // The blend needs both inputs, so the texture is pushed once after capture starts.
    texture->processImage();
    ASSERT_TRUE(waiter.waitForFrames(5));
    // Five frames in, the chain has made every framebuffer it needs; the next ten frames must
    // allocate none.
    const auto warm = filters::Framebuffer::allocationCount();
    const auto seen = view->frameCount();
    ASSERT_TRUE(waiter.waitForFrames(seen + 10));
    camera->stopCapture();
    EXPECT_EQ(filters::Framebuffer::allocationCount(), warm);
}

} // namespace
