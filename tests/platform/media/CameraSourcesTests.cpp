// What the cameras film: video files played in a loop, drifting pictures, the
// test pattern, the order of a position's sources, a stream that breaks, and
// the configuration file that chooses them. No webcam exists where these run,
// so a webcam is only ever asked for and found missing.
#include "platform/filters/Camera.h"
#include "platform/filters/RenderView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Home.h"
#include "platform/media/CameraConfiguration.h"
#include "platform/media/CameraSources.h"
#include "tests/platform/filters/FrameWaiter.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedHome.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

namespace {

using filters::CameraPosition;
using filtertests::FrameWaiter;

// Polls the condition, yielding between tries, and gives up once ten seconds of steady clock have
// passed; the result says whether the condition held, so a capture thread that never finishes
// fails the test instead of hanging it.
bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The BGRA pixel at the middle of a framebuffer.
cv::Vec4b middlePixel(const filters::Framebuffer& frame) {
    // Frames are four bytes per pixel, so the middle of a 640x480 frame is row 240 at byte offset
    // 4 * 320 = 1280.
    const auto* pixel = frame.row(frame.height() / 2) + 4 * (frame.width() / 2);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Only the three colour channels get the tolerance (default 12), which leaves room for lossy MJPEG
// compression; the fourth byte, alpha, must be exactly 255.
bool near(cv::Vec4b pixel, cv::Vec3b bgr, int tolerance = 12) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] - bgr[c]) > tolerance)
            return false;
    }
    return pixel[3] == 255;
}

// Tests replace the process-wide camera device list through install or setAvailableDevices. The
// fixture saves the list when it is constructed and restores it in its destructor, so later tests
// see the original devices.
struct CameraSourcesTest : ::testing::Test {
    foundation::testing::ScopedHome home;
    std::vector<filters::CameraDevice> previousDevices = filters::Camera::availableDevices();

    ~CameraSourcesTest() override { filters::Camera::setAvailableDevices(previousDevices); }

    std::filesystem::path file(const char* name) const { return home.folder() / name; }

    // A clip of solid colours, one per frame; false when no codec can write it.
    bool writeClip(const std::filesystem::path& path, const std::vector<cv::Vec3b>& colours) {
        // Clips are written at 25 frames per second and 320x240, smaller than the 640x480 frames
        // that several tests read from them.
        cv::VideoWriter writer(path.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25,
                               cv::Size(320, 240));
        // Returns false instead of asserting, so callers can skip on an OpenCV build that has no
        // MJPEG encoder.
        if (!writer.isOpened())
            return false;
        for (const auto& colour : colours)
            writer.write(cv::Mat(240, 320, CV_8UC3, cv::Scalar(colour[0], colour[1], colour[2])));
        return true;
    }
    void writePicture(const std::filesystem::path& path) {
        cv::Mat picture(300, 400, CV_8UC3);
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x)
                picture.at<cv::Vec3b>(y, x) = {static_cast<std::uint8_t>(x / 25 % 2 ? 230 : 20),
                                               static_cast<std::uint8_t>(y * 255 / 299), 90};
        ASSERT_TRUE(cv::imwrite(path.string(), picture));
    }
    static void install(const std::string& json) {
        // "/bundle" serves as the bundle path, so relative files resolve beneath it. The devices
        // the configuration names then replace the available list.
        auto parsed = media::parseCameraConfiguration(nlohmann::json::parse(json), "/bundle");
        ASSERT_TRUE(parsed) << parsed.error().message;
        filters::Camera::setAvailableDevices(media::cameraDevices(parsed.value()));
    }
    static foundation::Result<std::shared_ptr<filters::Camera>> make(CameraPosition position) {
        return filters::Camera::make(filters::CapturePreset::preset640x480, position, true);
    }
};

// The clip is read for two rounds of three frames. The second round only matches if a read past
// the last frame starts the clip again at its first colour.
TEST_F(CameraSourcesTest, AVideoFilePlaysAtTheCaptureSizeAndStartsAgainAtItsEnd) {
    const auto clip = file("clip.avi");
    const std::vector<cv::Vec3b> colours{{200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
    if (!writeClip(clip, colours))
        GTEST_SKIP() << "no codec here writes an MJPEG clip";
    auto source = media::openVideoFile(clip, 640, 480);
    ASSERT_TRUE(source) << source.error().message;
    // 25 is the rate writeClip records in the clip.
    EXPECT_DOUBLE_EQ(source.value()->framesPerSecond(), 25);
    auto frame = filters::Framebuffer::make(640, 480);
    for (int round = 0; round < 2; ++round) {
        for (const auto& colour : colours) {
            ASSERT_TRUE(source.value()->readFrame(*frame));
            EXPECT_TRUE(near(middlePixel(*frame), colour))
                << "round " << round << ": " << middlePixel(*frame);
        }
    }
}

// A one-frame clip is at its end after every read, so the four reads check that each restart
// yields that frame again instead of failing.
TEST_F(CameraSourcesTest, AClipOfOneFrameKeepsPlaying) {
    const auto clip = file("still.avi");
    if (!writeClip(clip, {{40, 90, 160}}))
        GTEST_SKIP() << "no codec here writes an MJPEG clip";
    auto source = media::openVideoFile(clip, 320, 240);
    ASSERT_TRUE(source) << source.error().message;
    auto frame = filters::Framebuffer::make(320, 240);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(source.value()->readFrame(*frame)) << "frame " << i;
        EXPECT_TRUE(near(middlePixel(*frame), {40, 90, 160}));
    }
}

TEST_F(CameraSourcesTest, AVideoFileFeedsACameraLive) {
    const auto clip = file("clip.avi");
    if (!writeClip(clip, {{10, 120, 240}, {10, 120, 240}}))
        GTEST_SKIP() << "no codec here writes an MJPEG clip";
    // The clip's absolute path goes into the configuration, so the "/bundle" path used by install
    // does not change it.
    install(R"({"back": [{"source": "video", "file": ")" + clip.string() + R"("}]})");
    auto camera = make(CameraPosition::back);
    ASSERT_TRUE(camera) << camera.error().message;
    auto view = std::make_shared<filters::RenderView>();
    FrameWaiter waiter(*view);
    camera.value()->addTarget(view);
    camera.value()->startCapture();
    // Past the clip's two frames, so it has started again.
    ASSERT_TRUE(waiter.waitForFrames(5));
    camera.value()->stopCapture();
    const auto shown = view->currentFramebuffer();
    // The shown frame takes the capture preset's 640x480 size, not the clip's 320x240.
    EXPECT_EQ(shown->width(), 640);
    EXPECT_EQ(shown->height(), 480);
    EXPECT_TRUE(near(middlePixel(*shown), {10, 120, 240}));
}

TEST_F(CameraSourcesTest, AStillPictureFillsTheFrameAndDriftsSlowly) {
    const auto picture = file("scene.png");
    writePicture(picture);
    // The 400x300 picture is 4:3 and the requested frame is 640x360, so filling the frame calls
    // for reshaping; the corner checks below confirm nothing is left uncovered.
    auto source = media::openStillPicture(picture, 640, 360, 30);
    ASSERT_TRUE(source) << source.error().message;
    auto first = filters::Framebuffer::make(640, 360);
    auto next = filters::Framebuffer::make(640, 360);
    auto later = filters::Framebuffer::make(640, 360);
    ASSERT_TRUE(source.value()->readFrame(*first));
    ASSERT_TRUE(source.value()->readFrame(*next));
    // 88 more reads make `later` the 90th frame, three seconds after the first at 30 frames per
    // second.
    for (int i = 0; i < 88; ++i)
        ASSERT_TRUE(source.value()->readFrame(*later));
    // Takes the largest absolute byte difference over every seventh row, across every byte of each
    // row, alpha included.
    auto difference = [](const filters::Framebuffer& a, const filters::Framebuffer& b) {
        int largest = 0;
        for (int y = 0; y < a.height(); y += 7)
            for (int x = 0; x < 4 * a.width(); ++x)
                largest = std::max(largest, std::abs(a.row(y)[x] - b.row(y)[x]));
        return largest;
    };
    EXPECT_LE(difference(*first, *next), 8) << "one frame apart barely moves";
    EXPECT_GT(difference(*first, *later), 20) << "three seconds apart it has drifted";
    // The alpha byte of each of the four corner pixels must be 255, so the picture covers the
    // frame to its edges.
    for (int y : {0, 359})
        for (int x : {0, 639})
            EXPECT_EQ(first->row(y)[4 * x + 3], 255) << "opaque to the corners";
}

TEST_F(CameraSourcesTest, SourcesOfAPositionAreTriedInOrder) {
    const auto picture = file("scene.png");
    writePicture(picture);
    // Back lists device 9, a video file that does not exist, and then the picture. With no webcam
    // the first two cannot open, so a 640-wide frame only arrives if the camera falls through to
    // the picture. Front uses the test pattern alone and must also be creatable.
    install(R"({"back": [{"source": "device", "device": 9},
                         {"source": "video", "file": "/nowhere/clip.avi"},
                         {"source": "picture", "file": ")" +
            picture.string() + R"("}],
                "front": [{"source": "pattern", "framesPerSecond": 60}]})");
    auto back = make(CameraPosition::back);
    ASSERT_TRUE(back) << back.error().message;
    auto front = make(CameraPosition::front);
    ASSERT_TRUE(front) << front.error().message;
    auto view = std::make_shared<filters::RenderView>();
    FrameWaiter waiter(*view);
    back.value()->addTarget(view);
    back.value()->startCapture();
    ASSERT_TRUE(waiter.waitForFrames(2));
    back.value()->stopCapture();
    EXPECT_EQ(view->currentFramebuffer()->width(), 640);
}

TEST_F(CameraSourcesTest, APositionWithoutAnyOpeningSourceCannotBeCreated) {
    // One source is an index and one is a path. The index appears as /dev/video7 in the message,
    // and the two reasons are joined with "; " in configuration order.
    install(R"({"back": [{"source": "device", "device": 7},
                         {"source": "device", "device": "/dev/nowhere"}]})");
    auto back = make(CameraPosition::back);
    ASSERT_FALSE(back);
    EXPECT_EQ(back.error().message, "no camera at /dev/video7; no camera at /dev/nowhere");
    // A position the configuration leaves out gets its own message instead of an empty list of
    // reasons.
    auto front = make(CameraPosition::front);
    ASSERT_FALSE(front);
    EXPECT_EQ(front.error().message, "no front camera is available");
}

TEST_F(CameraSourcesTest, TheShippedConfigurationFilmsThePictureWhenThereIsNoWebcam) {
    if (std::filesystem::exists("/dev/video0"))
        GTEST_SKIP() << "this machine has a webcam, which the configuration prefers";
    foundation::ConsoleCapture console;
    // installConfiguredCameras loads the configuration shipped with the program. An empty console
    // means it loaded without complaint. Back must then open, and front fails with /dev/video1 as
    // its only reason.
    media::installConfiguredCameras();
    EXPECT_TRUE(console.lines().empty()) << console.lines().front();
    auto back = make(CameraPosition::back);
    ASSERT_TRUE(back) << back.error().message;
    auto front = make(CameraPosition::front);
    ASSERT_FALSE(front);
    EXPECT_EQ(front.error().message, "no camera at /dev/video1");
}

// A device that delivers a few frames and then breaks, as an unplugged webcam does.
class FailingSource final : public filters::CameraFrameSource {
public:
    // For the first goodFrames reads, the source fills the whole frame with bytes of 255. Every
    // later read returns an io error.
    explicit FailingSource(int goodFrames) : m_goodFrames(goodFrames) {}
    // At 200 frames per second the capture loop reaches the failing read quickly, so the test
    // waits only briefly.
    double framesPerSecond() const override { return 200; }
    foundation::Result<void> readFrame(filters::Framebuffer& output) override {
        // fetch_add returns the count from before this read. With three good frames, reads 0, 1
        // and 2 succeed and read 3 fails. The counter is atomic because the test thread reads it
        // while frames are read elsewhere.
        if (reads.fetch_add(1) >= m_goodFrames)
            return foundation::Error{foundation::ErrorKind::io, "the camera test went away"};
        for (int y = 0; y < output.height(); ++y)
            std::fill_n(output.mutableRow(y), 4 * output.width(), std::uint8_t{255});
        return {};
    }
    // Counts every read, failing ones included, and is never reset, so the total carries across
    // restarts.
    std::atomic<int> reads{0};

private:
    int m_goodFrames;
};

TEST_F(CameraSourcesTest, ABrokenFrameStopsTheStreamWithAConsoleLine) {
    foundation::ConsoleCapture console;
    auto source = std::make_shared<FailingSource>(3);
    filters::CameraDevice device;
    // The same shared source is handed out on every open, whatever size is asked for, so its read
    // count adds up across startCapture calls.
    device.openSource = [source](int, int) {
        return foundation::Result<std::shared_ptr<filters::CameraFrameSource>>(source);
    };
    filters::Camera::setAvailableDevices({device});
    auto camera = make(CameraPosition::back);
    ASSERT_TRUE(camera);
    auto view = std::make_shared<filters::RenderView>();
    camera.value()->addTarget(view);
    camera.value()->startCapture();
    ASSERT_TRUE(waitUntil([&] { return !camera.value()->isCapturing(); }));
    // The three good frames reach the view; the fourth read ends the capture.
    EXPECT_EQ(view->frameCount(), 3u);
    EXPECT_EQ(console.lines(),
              std::vector<std::string>{"Camera stopped: the camera test went away"});
    EXPECT_NE(view->currentFramebuffer(), nullptr) << "the last good frame stays on show";

    // Starting again asks the device again.
    camera.value()->startCapture();
    ASSERT_TRUE(waitUntil([&] { return !camera.value()->isCapturing(); }));
    // Five reads in all: four in the first run (three good, one failing) and one in the second,
    // which fails at once because the count is already past three. Each stop writes a console
    // line, which makes two.
    EXPECT_EQ(source->reads.load(), 5);
    EXPECT_EQ(console.lines().size(), 2u);
}

// One row of the table: the configuration text and the exact message it must be refused with.
struct MalformedConfiguration {
    const char* json;
    const char* message;
};

class MalformedCameraConfiguration : public ::testing::TestWithParam<MalformedConfiguration> {};

TEST_P(MalformedCameraConfiguration, IsRefusedWithWhereItWentWrong) {
    // The bundle path is only a placeholder; every case fails before any file would be resolved.
    auto parsed = media::parseCameraConfiguration(nlohmann::json::parse(GetParam().json), "/b");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, GetParam().message);
}

// Messages name the position and the entry's index, so back[1] is the second entry. Device numbers
// below 0, equal to 256, 2^32 (4294967296) and 2^64-1 (18446744073709551615) must all get the same
// range message, with none accepted as some smaller index.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedCameraConfiguration,
    ::testing::Values(
        MalformedConfiguration{R"([1])", "the camera configuration is not a JSON object"},
        MalformedConfiguration{R"({"back": {"source": "pattern"}})", "\"back\" must be a list"},
        MalformedConfiguration{R"({"front": [{"source": "tv"}]})",
                               "front[0]: unknown source \"tv\""},
        MalformedConfiguration{R"({"back": [{"source": "pattern"}, {"device": 0}]})",
                               "back[1]: \"source\" must be a text"},
        MalformedConfiguration{R"({"back": [{"source": "device", "device": -1}]})",
                               "back[0]: \"device\" must be an index (0 to 255) or a device path"},
        MalformedConfiguration{R"({"back": [{"source": "device", "device": 4294967296}]})",
                               "back[0]: \"device\" must be an index (0 to 255) or a device path"},
        MalformedConfiguration{R"({"back": [{"source": "device", "device": 256}]})",
                               "back[0]: \"device\" must be an index (0 to 255) or a device path"},
        MalformedConfiguration{
            R"({"back": [{"source": "device", "device": 18446744073709551615}]})",
            "back[0]: \"device\" must be an index (0 to 255) or a device path"},
        MalformedConfiguration{R"({"back": [{"source": "video"}]})",
                               "back[0]: \"file\" must name a file"},
        MalformedConfiguration{R"({"back": [{"source": "pattern", "framesPerSecond": 0}]})",
                               "back[0]: \"framesPerSecond\" must be 1...240"}),
    testsupport::namedByText([](const MalformedConfiguration& c) { return c.message; }));

TEST(CameraConfigurationTest, RelativeFilesAreFoundInTheBundle) {
    // A relative picture path is joined to the bundle path, an absolute video path is kept as
    // written, and a device path is described exactly as given. The absent front position gives an
    // empty list.
    auto parsed = media::parseCameraConfiguration(
        nlohmann::json::parse(R"({"back": [{"source": "picture", "file": "camera/a.png"},
                                          {"source": "video", "file": "/clips/b.avi"},
                                          {"source": "device", "device": "/dev/video4"}]})"),
        "/bundle");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const auto& back = parsed.value().back;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].file, "/bundle/camera/a.png");
    EXPECT_EQ(back[1].file, "/clips/b.avi");
    EXPECT_EQ(media::describe(back[2].device), "/dev/video4");
    EXPECT_TRUE(parsed.value().front.empty());
}

} // namespace
