//===- platform/media/CameraSources.h - Webcams, clips and pictures to film -===//
//
// The frame sources a camera device can stand on (see
// platform/filters/CameraFrameSource.h), each opened at the capture size:
//
//   openWebcam       a V4L2 device by index (/dev/video<N>) or path, read through
//                    OpenCV's videoio, asked for the capture size and scaled to
//                    it when it offers another; its reads wait for the device.
//   openVideoFile    a video file (any format OpenCV's videoio reads), played at
//                    its own rate and started again from the top at its end.
//
// Those two go through the video module, loaded when the first of them opens
// (VideoCaptureLibrary.h); a device path that does not exist is refused before.
//   openStillPicture a picture that drifts slowly (a gentle zoom and pan over
//                    about twelve seconds, back and forth), so a preview shows
//                    that it is live.
//
// Frames are written straight into the camera's framebuffer, converted from
// the device's BGR on the way; only a frame of another size goes through one
// scaled copy first.
//
// A webcam that disappears (a read that delivers nothing) or any source that
// delivers a frame that is empty or of an unexpected kind answers an error, and
// the camera ends the stream with a console line.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/CameraFrameSource.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace media {

// A V4L2 device: its index N (/dev/videoN, N from 0 to largestWebcamIndex) or
// its path. An index outside that range names no device: opening it fails.
using WebcamAddress = std::variant<int, std::string>;
inline constexpr int largestWebcamIndex = 255;

std::string describe(const WebcamAddress& address);

foundation::Result<std::shared_ptr<filters::CameraFrameSource>>
openWebcam(const WebcamAddress& address, int width, int height);

foundation::Result<std::shared_ptr<filters::CameraFrameSource>>
openVideoFile(const std::filesystem::path& file, int width, int height);

foundation::Result<std::shared_ptr<filters::CameraFrameSource>>
openStillPicture(const std::filesystem::path& file, int width, int height,
                 double framesPerSecond = 30);

} // namespace media
