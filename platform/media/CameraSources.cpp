//===- platform/media/CameraSources.cpp - Webcams, clips and pictures to film ===//

#include "platform/media/CameraSources.h"

#include "platform/graphics/ImageDecoder.h"

#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <system_error>

namespace media {

namespace {

using SourceResult = foundation::Result<std::shared_ptr<filters::CameraFrameSource>>;

// The framebuffer's pixels as an OpenCV picture, without a copy.
cv::Mat wrap(filters::Framebuffer& output) {
    return cv::Mat(output.height(), output.width(), CV_8UC4, output.mutableRow(0),
                   static_cast<std::size_t>(output.stride()));
}

// Writes a frame the device delivered (BGR, or grey from some webcams) into the
// framebuffer as opaque BGRA, scaling it first when its size differs.
foundation::Result<void> convertInto(const cv::Mat& delivered, cv::Mat& scaled,
                                     filters::Framebuffer& output, const std::string& what) {
    if (delivered.empty())
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 what + " delivered an empty frame"};
    if (delivered.depth() != CV_8U || (delivered.channels() != 3 && delivered.channels() != 1))
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 what + " delivered a frame of an unexpected kind"};
    const cv::Mat* source = &delivered;
    if (delivered.cols != output.width() || delivered.rows != output.height()) {
        cv::resize(delivered, scaled, cv::Size(output.width(), output.height()), 0, 0,
                   cv::INTER_LINEAR);
        source = &scaled;
    }
    cv::Mat destination = wrap(output);
    cv::cvtColor(*source, destination,
                 source->channels() == 3 ? cv::COLOR_BGR2BGRA : cv::COLOR_GRAY2BGRA);
    return {};
}

class WebcamSource final : public filters::CameraFrameSource {
public:
    WebcamSource(std::unique_ptr<cv::VideoCapture> capture, std::string name)
        : m_capture(std::move(capture)), m_name(std::move(name)) {}

    double framesPerSecond() const override { return 0; }

    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
        if (!m_capture->read(m_frame))
            return foundation::Error{foundation::ErrorKind::io,
                                     "the camera " + m_name + " delivered no frame (unplugged?)"};
        return convertInto(m_frame, m_scaled, output, "the camera " + m_name);
    }

private:
    std::unique_ptr<cv::VideoCapture> m_capture;
    std::string m_name;
    cv::Mat m_frame;
    cv::Mat m_scaled;
};

class VideoFileSource final : public filters::CameraFrameSource {
public:
    VideoFileSource(std::unique_ptr<cv::VideoCapture> capture, std::string name,
                    double framesPerSecond)
        : m_capture(std::move(capture)), m_name(std::move(name)),
          m_framesPerSecond(framesPerSecond) {}

    double framesPerSecond() const override { return m_framesPerSecond; }

    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
        if (!m_capture->read(m_frame)) {
            // The end of the clip: play it again from the top. Some files cannot
            // seek back (a clip of one frame), so they are opened again instead.
            m_capture->set(cv::CAP_PROP_POS_FRAMES, 0);
            if (!m_capture->read(m_frame) &&
                !(m_capture->open(m_name, cv::CAP_ANY) && m_capture->read(m_frame)))
                return foundation::Error{foundation::ErrorKind::corrupt,
                                         "the video " + m_name + " has no frame to show"};
        }
        return convertInto(m_frame, m_scaled, output, "the video " + m_name);
    }

private:
    std::unique_ptr<cv::VideoCapture> m_capture;
    std::string m_name;
    double m_framesPerSecond;
    cv::Mat m_frame;
    cv::Mat m_scaled;
};

class StillPictureSource final : public filters::CameraFrameSource {
public:
    // One drift there and back.
    static constexpr double periodSeconds = 12;
    static constexpr double deepestZoom = 1.15;

    StillPictureSource(cv::Mat picture, double framesPerSecond)
        : m_picture(std::move(picture)), m_framesPerSecond(framesPerSecond) {}

    double framesPerSecond() const override { return m_framesPerSecond; }

    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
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
        const double left = spareX * (0.5 + 0.3 * drift);
        const double top = spareY * 0.5;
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

std::string describe(const WebcamAddress& address) {
    if (const auto* index = std::get_if<int>(&address))
        return "/dev/video" + std::to_string(*index);
    return std::get<std::string>(address);
}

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
    auto capture = std::make_unique<cv::VideoCapture>();
    if (!capture->open(path, cv::CAP_V4L2) || !capture->isOpened())
        return foundation::Error{foundation::ErrorKind::io,
                                 "the camera " + path + " cannot be opened"};
    capture->set(cv::CAP_PROP_FRAME_WIDTH, width);
    capture->set(cv::CAP_PROP_FRAME_HEIGHT, height);
    return std::shared_ptr<filters::CameraFrameSource>(
        std::make_shared<WebcamSource>(std::move(capture), path));
}

SourceResult openVideoFile(const std::filesystem::path& file, int, int) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return foundation::Error{foundation::ErrorKind::notFound, "no video at " + file.string()};
    auto capture = std::make_unique<cv::VideoCapture>();
    if (!capture->open(file.string(), cv::CAP_ANY) || !capture->isOpened())
        return foundation::Error{foundation::ErrorKind::unsupported,
                                 "the video " + file.string() + " cannot be read"};
    double framesPerSecond = capture->get(cv::CAP_PROP_FPS);
    if (!(framesPerSecond >= 1 && framesPerSecond <= 240))
        framesPerSecond = 30;
    return std::shared_ptr<filters::CameraFrameSource>(
        std::make_shared<VideoFileSource>(std::move(capture), file.string(), framesPerSecond));
}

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
    cv::Mat opaque;
    cv::cvtColor(stored, opaque, cv::COLOR_BGRA2BGR);
    cv::cvtColor(opaque, opaque, cv::COLOR_BGR2BGRA);
    return std::shared_ptr<filters::CameraFrameSource>(
        std::make_shared<StillPictureSource>(std::move(opaque), std::max(1.0, framesPerSecond)));
}

} // namespace media
