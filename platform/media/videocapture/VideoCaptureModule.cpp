//===- platform/media/videocapture/VideoCaptureModule.cpp - The module ------===//

#include "platform/media/videocapture/VideoCaptureModule.h"

#include <memory>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

// The caller owns it from openDevice or openFile until closeCapture. `frame` and `scaled` are kept
// so their buffers are reused across reads, and an empty `file` is what tells readNext a device
// from a clip.
struct VelmoraVideoCapture {
    cv::VideoCapture capture;
    std::string file; // empty for a device
    cv::Mat frame;
    cv::Mat scaled;
};

namespace {

// The unique_ptr deletes the capture when opening fails. release hands it over the C table, and
// closeCapture frees it later.
VelmoraVideoCapture* openDevice(const char* path, int width, int height) {
    auto opened = std::make_unique<VelmoraVideoCapture>();
    if (!opened->capture.open(path, cv::CAP_V4L2) || !opened->capture.isOpened())
        return nullptr;
    // These are requests the device may not honour, and readFrame scales whatever size arrives.
    opened->capture.set(cv::CAP_PROP_FRAME_WIDTH, width);
    opened->capture.set(cv::CAP_PROP_FRAME_HEIGHT, height);
    return opened.release();
}

// The rate is written only when the file opens, and it can be 0 when the container does not state
// it.
VelmoraVideoCapture* openFile(const char* path, double* framesPerSecond) {
    auto opened = std::make_unique<VelmoraVideoCapture>();
    opened->file = path;
    if (!opened->capture.open(opened->file, cv::CAP_ANY) || !opened->capture.isOpened())
        return nullptr;
    *framesPerSecond = opened->capture.get(cv::CAP_PROP_FPS);
    return opened.release();
}

// A failed device read answers false at once. A clip is rewound to frame 0, and it is reopened
// when a read after the rewind still fails.
bool readNext(VelmoraVideoCapture& source) {
    if (source.capture.read(source.frame))
        return true;
    if (source.file.empty())
        return false;
    // The end of the clip: play it again from the top. Some files cannot seek
    // back (a clip of one frame), so they are opened again instead.
    source.capture.set(cv::CAP_PROP_POS_FRAMES, 0);
    return source.capture.read(source.frame) ||
           (source.capture.open(source.file, cv::CAP_ANY) && source.capture.read(source.frame));
}

// Checks run in order: nothing read, then no pixels, then an unsupported format. A 1280x720 frame
// for a 640x480 buffer is stretched into `scaled`, without keeping its aspect.
int readFrame(VelmoraVideoCapture* source, unsigned char* pixels, int width, int height,
              std::size_t stride) {
    if (!readNext(*source))
        return velmoraNoFrame;
    const cv::Mat& delivered = source->frame;
    if (delivered.empty())
        return velmoraEmptyFrame;
    if (delivered.depth() != CV_8U || (delivered.channels() != 3 && delivered.channels() != 1))
        return velmoraUnexpectedFrame;
    const cv::Mat* frame = &delivered;
    if (delivered.cols != width || delivered.rows != height) {
        cv::resize(delivered, source->scaled, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
        frame = &source->scaled;
    }
    // Because destination already has the right size and type, cvtColor writes into the caller's
    // pixels instead of allocating. A grey frame is spread over the three colour channels, and
    // alpha becomes opaque.
    cv::Mat destination(height, width, CV_8UC4, pixels, stride);
    cv::cvtColor(*frame, destination,
                 frame->channels() == 3 ? cv::COLOR_BGR2BGRA : cv::COLOR_GRAY2BGRA);
    return velmoraFrameWritten;
}

void closeCapture(VelmoraVideoCapture* capture) {
    delete capture; // NOLINT: the other side of `release` above, across the C table
}

// The order follows the fields of VelmoraVideoCaptureFunctions, and the table lives as long as the
// module stays loaded.
const VelmoraVideoCaptureFunctions functions{velmoraVideoCaptureAbiVersion, openDevice, openFile,
                                             readFrame, closeCapture};

} // namespace

// C linkage and default visibility keep the name unmangled and exported, so dlsym finds it under
// velmoraVideoCaptureEntryPoint.
extern "C" __attribute__((visibility("default"))) const VelmoraVideoCaptureFunctions*
velmoraVideoCaptureFunctions() {
    return &functions;
}
