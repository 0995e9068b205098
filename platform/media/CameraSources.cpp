//===- platform/media/CameraSources.cpp - Webcams, clips and pictures to film ===//

#include "platform/media/CameraSources.h"

#include "platform/graphics/ImageDecoder.h"
#include "platform/media/VideoCaptureLibrary.h"

#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <system_error>

namespace media {

namespace {

using SourceResult = foundation::Result<std::shared_ptr<filters::CameraFrameSource>>;

// The framebuffer's pixels as an OpenCV picture, without a copy.
cv::Mat wrap(filters::Framebuffer& output) {
    // The matrix borrows the framebuffer's memory with its row stride, so writes into it land in
    // the output directly; it must not outlive `output`.
    return cv::Mat(output.height(), output.width(), CV_8UC4, output.mutableRow(0),
                   static_cast<std::size_t>(output.stride()));
}

// A webcam or a clip read through the video module, closed with the source.
class ModuleSource final : public filters::CameraFrameSource {
public:
    // Takes over `capture`, which the destructor closes through the same table. The loader keeps
    // that table for the life of the process.
    ModuleSource(const VelmoraVideoCaptureFunctions& module, VelmoraVideoCapture* capture,
                 std::string what, double framesPerSecond)
        : m_module(module), m_capture(capture), m_what(std::move(what)),
          m_framesPerSecond(framesPerSecond) {}
    ~ModuleSource() override { m_module.close(m_capture); }
    // Copying is refused so the capture is closed only once.
    ModuleSource(const ModuleSource&) = delete;
    ModuleSource& operator=(const ModuleSource&) = delete;

    double framesPerSecond() const override { return m_framesPerSecond; }

    // Maps the module's codes onto errors. No frame from a clip (rate above 0) means even a rewind
    // found none, hence corrupt; no frame from a webcam (rate 0) is an I/O error. The default arm
    // covers velmoraUnexpectedFrame and any other code.
    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
        using foundation::ErrorKind;
        switch (m_module.readFrame(m_capture, output.mutableRow(0), output.width(), output.height(),
                                   static_cast<std::size_t>(output.stride()))) {
        case velmoraFrameWritten:
            return {};
        case velmoraNoFrame:
            return m_framesPerSecond > 0
                       ? foundation::Error{ErrorKind::corrupt, m_what + " has no frame to show"}
                       : foundation::Error{ErrorKind::io,
                                           m_what + " delivered no frame (unplugged?)"};
        case velmoraEmptyFrame:
            return foundation::Error{ErrorKind::corrupt, m_what + " delivered an empty frame"};
        default:
            return foundation::Error{ErrorKind::corrupt,
                                     m_what + " delivered a frame of an unexpected kind"};
        }
    }

private:
    const VelmoraVideoCaptureFunctions& m_module;
    VelmoraVideoCapture* const m_capture;
    const std::string m_what;
    const double m_framesPerSecond; // 0: a webcam, paced by its own reads
};

// Moves the picture by a frame counter rather than a clock, so the drift advances one step per
// read.
class StillPictureSource final : public filters::CameraFrameSource {
public:
    // One drift there and back.
    static constexpr double periodSeconds = 12;
    // The scale at the peak of the drift, 15% larger than the aspect-fill.
    static constexpr double deepestZoom = 1.15;

    StillPictureSource(cv::Mat picture, double framesPerSecond)
        : m_picture(std::move(picture)), m_framesPerSecond(framesPerSecond) {}

    double framesPerSecond() const override { return m_framesPerSecond; }

    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
        // Frame time is folded into the period. At 30 frames per second, frame 90 is 3 seconds in,
        // so phase is 0.25 and the drift below is 0.5.
        const double phase =
            std::fmod(static_cast<double>(m_index++) / m_framesPerSecond, periodSeconds) /
            periodSeconds;
        // 0 → 1 → 0 over the period, easing at both ends.
        const double drift = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
        const double width = output.width();
        const double height = output.height();
        // Aspect-fill the picture, then zoom in and slide towards its right.
        const double fill = std::max(width / m_picture.cols, height / m_picture.rows);
        const double scale = fill * (1 + (deepestZoom - 1) * drift);
        const double spareX = m_picture.cols * scale - width;
        const double spareY = m_picture.rows * scale - height;
        // The crop slides from centred (0.5 of the spare width) to 0.8 of it at the peak. In the
        // example, drift 0 gives spareX 320 and left 160. Drift 1 gives scale 1.104, a 1104x552
        // picture, spareX 464, left 371.2 and top 36.
        const double left = spareX * (0.5 + 0.3 * drift);
        const double top = spareY * 0.5;
        // Maps a picture pixel (x, y) to (scale·x − left, scale·y − top) in the output, and
        // warpAffine inverts this forward map itself. Because the picture covers the frame,
        // replicating the border only fills a sliver at the edges.
        const cv::Matx23d toOutput(scale, 0, -left, 0, scale, -top);
        cv::Mat destination = wrap(output);
        cv::warpAffine(m_picture, destination, toOutput, destination.size(), cv::INTER_LINEAR,
                       cv::BORDER_REPLICATE);
        return {};
    }

private:
    cv::Mat m_picture; // opaque BGRA
    double m_framesPerSecond;
    std::uint64_t m_index = 0;
};

} // namespace

// An index becomes its device node, so 2 gives "/dev/video2"; a path is answered as it stands.
std::string describe(const WebcamAddress& address) {
    if (const auto* index = std::get_if<int>(&address))
        return "/dev/video" + std::to_string(*index);
    return std::get<std::string>(address);
}

// The index range is checked before any file access. A node that does not exist is refused before
// the video module is loaded, so a missing webcam never loads the module.
SourceResult openWebcam(const WebcamAddress& address, int width, int height) {
    if (const auto* index = std::get_if<int>(&address);
        index && (*index < 0 || *index > largestWebcamIndex))
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "no camera has the index " + std::to_string(*index)};
    const std::string path = describe(address);
    std::error_code error;
    // Asking OpenCV for a missing device fills the console with its warnings.
    if (!std::filesystem::exists(path, error))
        return foundation::Error{foundation::ErrorKind::notFound, "no camera at " + path};
    const auto* module = VELMORA_TRY(videoCaptureFunctions());
    // The size is only a request; the module scales frames of another size when reading.
    auto* capture = module->openDevice(path.c_str(), width, height);
    if (!capture)
        return foundation::Error{foundation::ErrorKind::io,
                                 "the camera " + path + " cannot be opened"};
    // A rate of 0 marks the source as a webcam, which decides the error readFrame reports for a
    // missing frame.
    return std::shared_ptr<filters::CameraFrameSource>(
        std::make_shared<ModuleSource>(*module, capture, "the camera " + path, 0));
}

// The capture size is not used here, because frames are scaled when read.
SourceResult openVideoFile(const std::filesystem::path& file, int, int) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return foundation::Error{foundation::ErrorKind::notFound, "no video at " + file.string()};
    const auto* module = VELMORA_TRY(videoCaptureFunctions());
    double framesPerSecond = 0;
    auto* capture = module->openFile(file.c_str(), &framesPerSecond);
    if (!capture)
        return foundation::Error{foundation::ErrorKind::unsupported,
                                 "the video " + file.string() + " cannot be read"};
    // Written as a negation so that a NaN rate also falls back. An unknown rate of 0 gives 30, and
    // 25 stays 25.
    if (!(framesPerSecond >= 1 && framesPerSecond <= 240))
        framesPerSecond = 30;
    return std::shared_ptr<filters::CameraFrameSource>(std::make_shared<ModuleSource>(
        *module, capture, "the video " + file.string(), framesPerSecond));
}

// The capture size is not used, because every frame is warped to the framebuffer's size instead.
SourceResult openStillPicture(const std::filesystem::path& file, int, int, double framesPerSecond) {
    auto image = graphics::decodeImageFile(file);
    if (!image)
        return std::move(image).error().prefixed("the camera's picture: ");
    const auto& bitmap = image.value()->bitmap();
    if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1)
        return foundation::Error{foundation::ErrorKind::empty,
                                 "the camera's picture " + file.string() + " has no pixels"};
    // The picture as it would look on black, with its alpha made opaque.
    const cv::Mat stored(bitmap->height(), bitmap->width(), CV_8UC4,
                         const_cast<std::uint8_t*>(bitmap->row(0)),
                         static_cast<std::size_t>(bitmap->stride()));
    // The two conversions also give the source a buffer of its own, so it no longer depends on the
    // decoded image, which goes out of scope on return. The const_cast above only serves the
    // matrix constructor, which is only read from.
    cv::Mat opaque;
    cv::cvtColor(stored, opaque, cv::COLOR_BGRA2BGR);
    cv::cvtColor(opaque, opaque, cv::COLOR_BGR2BGRA);
    // Rates below 1 become 1, so the phase division in readFrame never divides by 0.
    return std::shared_ptr<filters::CameraFrameSource>(
        std::make_shared<StillPictureSource>(std::move(opaque), std::max(1.0, framesPerSecond)));
}

} // namespace media
