//===- platform/filters/CameraFrameSource.h - What a camera films -----------===//
//
// The device behind a `Camera`: a webcam, a video file, a picture. A device
// entry opens its source when a camera is made (`CameraFrameSourceOpener`, at
// the capture size); an opener that fails makes the creation fail with its
// error, and one that answers no source leaves the camera its own moving test
// pattern. The camera then asks the source for one frame at a time on its
// capture thread, into a framebuffer of its own pool, so a source converts
// straight into the frame the chain receives.
//
// A source whose reads wait for its device's own clock (a webcam) answers 0
// frames per second and the camera does not pace it; the others are paced at
// their rate. A read that fails ends the stream: the camera stops capturing
// and writes "Camera stopped: " with the error's message on the console. The
// next startCapture() asks the same source again.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Framebuffer.h"
#include "platform/foundation/Result.h"

#include <functional>
#include <memory>

namespace filters {

class CameraFrameSource {
public:
    virtual ~CameraFrameSource() = default;

    // How often the camera asks for a frame; 0 leaves the pace to readFrame.
    virtual double framesPerSecond() const = 0;
    // Fills `output` (the capture size, opaque BGRA) with the next frame; called
    // on the capture thread only.
    virtual foundation::Result<void> readFrame(Framebuffer& output) = 0;
};

using CameraFrameSourceOpener =
    std::function<foundation::Result<std::shared_ptr<CameraFrameSource>>(int width, int height)>;

} // namespace filters
