//===- platform/media/VideoCaptureLibrary.h - The video module, on first use -===//
//
// `videoCaptureFunctions()` loads the shared module `velmora_video_capture`
// (videocapture/VideoCaptureModule.h) the first time a webcam or a video file
// is opened, and answers its table from then on; a process that never films
// one never loads OpenCV's videoio and the codecs behind it. The module is
// looked for where an installed program keeps it (`<prefix>/lib/velmora/`,
// beside the executable's `bin/`) and then in the build tree that made this
// program. A module that is missing or of another version is an error naming
// where it was looked for, answered again on every later call.
//
// Thread-safe: the first caller loads, the others wait for it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/media/videocapture/VideoCaptureModule.h"

#include <filesystem>
#include <vector>

namespace media {

foundation::Result<const VelmoraVideoCaptureFunctions*> videoCaptureFunctions();

// The files tried, in order.
std::vector<std::filesystem::path> videoCaptureModuleCandidates();

} // namespace media
