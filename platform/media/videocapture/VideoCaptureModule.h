//===- platform/media/videocapture/VideoCaptureModule.h - Webcams and clips -===//
//
// What the shared module `velmora_video_capture` offers: webcams and video
// files read through OpenCV's videoio. videoio brings some 240 shared libraries
// (codecs and their dependencies) that only a camera filming a webcam or a clip
// needs, so the program does not link it: the module is loaded on first use
// (VideoCaptureLibrary.h) and this table, with plain C types, is all that
// crosses between the two. The module holds no state of its own beyond the
// captures it answered.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>

extern "C" {

struct VelmoraVideoCapture;

// What `readFrame` answers.
enum VelmoraFrameRead {
    velmoraFrameWritten = 0,
    velmoraNoFrame = 1,         // nothing delivered: unplugged, or a clip with no frame at all
    velmoraEmptyFrame = 2,      // a frame without pixels
    velmoraUnexpectedFrame = 3, // not 8-bit BGR or grey
};

struct VelmoraVideoCaptureFunctions {
    int abiVersion; // velmoraVideoCaptureAbiVersion
    // A V4L2 device by path, asked for `width` x `height`; null when it cannot be opened.
    VelmoraVideoCapture* (*openDevice)(const char* path, int width, int height);
    // A video file, played in a loop (started again from the top at its end); null
    // when it cannot be read. `framesPerSecond` gets its rate, 0 when unknown.
    VelmoraVideoCapture* (*openFile)(const char* path, double* framesPerSecond);
    // The next frame as opaque BGRA into `pixels` (`width` x `height`, rows `stride`
    // bytes apart), scaled when the source delivers another size.
    int (*readFrame)(VelmoraVideoCapture* capture, unsigned char* pixels, int width, int height,
                     std::size_t stride);
    void (*close)(VelmoraVideoCapture* capture);
};

inline constexpr int velmoraVideoCaptureAbiVersion = 1;
inline constexpr const char* velmoraVideoCaptureEntryPoint = "velmoraVideoCaptureFunctions";

// The module's one exported function.
const VelmoraVideoCaptureFunctions* velmoraVideoCaptureFunctions();
}
