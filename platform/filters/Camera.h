//===- platform/filters/Camera.h - A live source of frames -----------------===//
//
// `Camera` delivers frames of a capture device to its targets on its own
// capture thread, paced at the device's frame rate, from `startCapture()` until
// `stopCapture()`.
//
// The devices are the process's list (`setAvailableDevices`); by default one
// back and one front device, each showing a moving test pattern. A device can
// show a picture instead (frames from a file), stretched to the capture size,
// or film whatever its frame source delivers (CameraFrameSource.h: webcams,
// video files).
//
// Creation can fail: `make` answers an error, with a message saying why, when
// no device sits at the requested position.
//
// `captureAsYUV`: the device delivers luma and 4:2:0 chroma planes, turned
// into BGRA with the BT.601 full-range matrix as they arrive (colours then show
// that format's chroma subsampling); otherwise frames are produced in BGRA.
//
// `horizontallyMirrorFrontFacingCamera` (default false): frames of a front
// camera are mirrored left to right, as a selfie preview shows them.
//
// A running camera reuses its framebuffers: no allocation per frame.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/CameraFrameSource.h"
#include "platform/filters/Pipeline.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace filters {

enum class CameraPosition { back, front };

// Capture sizes in pixels.
enum class CapturePreset { preset640x480, preset1280x720, preset1920x1080 };

struct CameraDevice {
    CameraPosition position = CameraPosition::back;
    double framesPerSecond = 30;
    // Shown in every frame when set; otherwise the moving test pattern.
    graphics::ImagePtr picture;
    // When set, the frames come from the source it opens, and the two fields
    // above are not used.
    CameraFrameSourceOpener openSource;
};

class Camera final : public ImageSource {
    struct Token {};

public:
    static foundation::Result<std::shared_ptr<Camera>>
    make(CapturePreset preset, CameraPosition position, bool captureAsYUV);

    // Replaces the devices cameras made from now on open.
    static void setAvailableDevices(std::vector<CameraDevice> devices);
    static std::vector<CameraDevice> availableDevices();

    Camera(Token, CameraDevice device, int width, int height, bool captureAsYUV,
           std::shared_ptr<CameraFrameSource> source = nullptr);
    ~Camera() override;

    void startCapture();
    // Returns once no frame is on its way (unless called from a frame's target
    // on the capture thread, which lets that frame finish).
    void stopCapture();
    bool isCapturing() const;

    bool horizontallyMirrorFrontFacingCamera() const;
    void setHorizontallyMirrorFrontFacingCamera(bool mirror);

    CameraPosition position() const { return m_device.position; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Frames delivered since creation.
    std::uint64_t frameCount() const { return m_frameCount.load(); }

private:
    void capture();
    void produceFrame(std::uint64_t index, Framebuffer& output) const;
    foundation::Result<void> readFromSource(Framebuffer& output) const;

    const CameraDevice m_device;
    const int m_width;
    const int m_height;
    const bool m_captureAsYUV;
    std::shared_ptr<const Framebuffer> m_picture;
    const std::shared_ptr<CameraFrameSource> m_source;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_capturing = false;
    std::thread m_thread;
    std::atomic<bool> m_mirror{false};
    std::atomic<std::uint64_t> m_frameCount{0};
    FramebufferPool m_pool; // used on the capture thread only
};

} // namespace filters
