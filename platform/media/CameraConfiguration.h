//===- platform/media/CameraConfiguration.h - Which device films where ------===//
//
// The bundle's "camera/CameraConfiguration.json" says what the back and the
// front camera film: for each position a list of sources, tried in order when
// a camera is made there; the first that opens is used.
//
//   { "back":  [ { "source": "device", "device": 0 },
//                { "source": "picture", "file": "camera/CameraScene.png" } ],
//     "front": [ { "source": "device", "device": 1 } ] }
//
//   "device"   a webcam: "device" is its index N (/dev/videoN, 0 to 255) or its path
//   "video"    a video file played in a loop: "file"
//   "picture"  a picture drifting slowly: "file", optional "framesPerSecond"
//   "pattern"  the camera's moving test pattern: optional "framesPerSecond"
//
// Files are relative to the bundle unless absolute. A position whose list is
// missing or empty has no camera; one whose sources all fail to open makes the
// creation fail with every reason in its message.
//
// `installConfiguredCameras` reads the file and hands the devices to the
// filter framework's Camera; a file that cannot be read or is malformed is
// reported on the console and the embedded default is used: the first webcam
// at the back (else the bundle's picture), the second at the front.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Camera.h"
#include "platform/foundation/JsonReading.h"
#include "platform/foundation/Result.h"
#include "platform/media/CameraSources.h"

#include <filesystem>
#include <vector>

namespace media {

struct CameraSourceSetting {
    enum class Kind { device, video, picture, pattern };
    Kind kind = Kind::pattern;
    WebcamAddress device = 0;
    // Absolute once parsed.
    std::filesystem::path file;
    double framesPerSecond = 30;
};

struct CameraConfiguration {
    std::vector<CameraSourceSetting> back;
    std::vector<CameraSourceSetting> front;
};

// `bundleRoot` anchors relative file names.
foundation::Result<CameraConfiguration>
parseCameraConfiguration(const foundation::Json& json, const std::filesystem::path& bundleRoot);

CameraConfiguration defaultCameraConfiguration(const std::filesystem::path& bundleRoot);

// One device per position that has sources; its opener tries them in order.
std::vector<filters::CameraDevice> cameraDevices(const CameraConfiguration& configuration);

// Reads the main bundle's configuration (or falls back to the default) and
// installs its devices with filters::Camera::setAvailableDevices.
void installConfiguredCameras();

} // namespace media
