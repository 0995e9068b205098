// The live sketch camera on the test pattern and on a video file (no webcam
// exists where these run): the filter change on the manual clock, taps during a
// change, captures into the album, the stale capture file, switching cameras,
// closing, the last capture's viewer and a screenshot of the preview on a chain.
// The camera's own thread runs in real time; tests wait for its frames with a
// time-out and move the manual clock for the screen's delays.
#include "album/AlbumScenes.h"
#include "album/ImageSlideShowVC.h"
#include "editors/SketchCameraCell.h"
#include "editors/SketchCameraVC.h"
#include "effects/ListSketchRefactor.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/filters/PictureOutput.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/media/CameraConfiguration.h"
#include "platform/photos/Asset.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/VisualEffectView.h"
#include "tests/ads/AdsTestSupport.h"

#include <array>
#include <cstdint>
#include <opencv2/videoio.hpp>

namespace {

using filters::CameraPosition;

// Saves the camera devices in place before the test and puts them back in the destructor. Each
// test starts with one back pattern camera, album access granted, the filters loaded and the Main
// storyboard registered, and then the app is launched.
struct SketchCameraTest : adstest::AdsFixture {
    std::vector<filters::CameraDevice> previousDevices = filters::Camera::availableDevices();
    std::shared_ptr<SketchCameraVC> camera;
    // The driver taps and finds views in the fixture's window.
    ui::Driver driver{window};

    SketchCameraTest() {
        photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        ListSketchRefactor::shared().loadFilters();
        editors::registerSketchCameraCellNib();
        ui::Storyboard::registerStoryboard("Main", "SketchCameraVC",
                                           {{"SketchCameraVC", editors::sketchCameraScene()},
                                            {"ImageSlideShowVC", album::imageSlideShowScene()}});
        usePattern({CameraPosition::back});
        launch();
    }
    ~SketchCameraTest() override {
        // Stops capture before the devices are swapped back, so the camera's thread does not go on
        // after the test.
        if (camera && camera->camera)
            camera->camera->stopCapture();
        filters::Camera::setAvailableDevices(previousDevices);
    }

    // Installs one 30 frames-a-second device for each position given. The tests use these as
    // pattern cameras.
    static void usePattern(const std::vector<CameraPosition>& positions) {
        std::vector<filters::CameraDevice> devices;
        for (auto position : positions)
            devices.push_back({position, 30, nullptr, {}});
        filters::Camera::setAvailableDevices(devices);
    }
    // A clip of one frame played in a loop, so every frame through a chain
    // gives the same result; false when no codec writes one here.
    bool useVideoFile() {
        // The clip goes into the fixture's home folder.
        const auto clip = home.folder() / "camera.avi";
        cv::VideoWriter writer(clip.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30,
                               cv::Size(640, 360));
        if (!writer.isOpened())
            return false;
        cv::Mat frame(360, 640, CV_8UC3);
        // In OpenCV's BGR order, blue rises from 0 at the left to 255 at x = 639, red rises from
        // top to bottom, and green is a 40-pixel checkerboard of 0 and 180.
        for (int y = 0; y < frame.rows; ++y)
            for (int x = 0; x < frame.cols; ++x)
                frame.at<cv::Vec3b>(y, x) = {static_cast<std::uint8_t>(x * 255 / 639),
                                             static_cast<std::uint8_t>((x / 40 + y / 40) % 2 * 180),
                                             static_cast<std::uint8_t>(y * 255 / 359)};
        writer.write(frame);
        // Releasing the writer closes the file before the configuration points the back camera at
        // it.
        writer.release();
        auto configuration = media::parseCameraConfiguration(
            nlohmann::json{{"back", {{{"source", "video"}, {"file", clip.string()}}}}}, "/");
        if (!configuration)
            return false;
        // The back camera now plays the clip instead of the pattern.
        filters::Camera::setAvailableDevices(media::cameraDevices(configuration.value()));
        return true;
    }

    // Presents the screen as the home screen does and runs the set-up block.
    void open() {
        // The screen comes from the Main storyboard and is presented from the fixture's screen
        // without animation, then settled so its views and camera are set up.
        camera = ui::Storyboard::named("Main")->instantiate<SketchCameraVC>("SketchCameraVC");
        ASSERT_NE(camera, nullptr);
        screen->present(camera, false);
        settle();
        driver.runUntilIdle();
    }
    std::shared_ptr<SketchCameraRenderView> preview() const { return camera->renderView.lock(); }
    // Counts the frames that have reached the preview's frames object.
    std::uint64_t framesShown() const { return preview()->frames()->frameCount(); }
    // How long a real-time wait for the camera's thread may take before the test
    // calls it lost. Two 1280 x 720 frames through the heaviest chain these tests
    // film took up to 11 s in the unoptimised sanitizer trees with the machine
    // loaded eight times over, and a capture once took more than 30 s at sixteen
    // times; a healthy camera answers in milliseconds.
    static constexpr double cameraPatience = 60;
    // Real time: the camera films on its own thread.
    bool waitForNewFrames(std::uint64_t count = 2) {
        // The target is counted from now, so frames from before the call do not count.
        const auto target = framesShown() + count;
        // The wait is in real time and gives up after cameraPatience seconds.
        return dispatch::RunLoop::main().runUntil([&] { return framesShown() >= target; },
                                                  cameraPatience);
    }
    FilterDataModelPtr filterAt(int item) const {
        return ListSketchRefactor::shared().filters->at(static_cast<std::size_t>(item));
    }
    // Returns null when the cell for that item has not been made.
    std::shared_ptr<SketchCameraCell> cell(int item) const {
        return std::dynamic_pointer_cast<SketchCameraCell>(
            camera->collectionView.lock()->cellForItem({0, item}));
    }
    void tapFilter(int item) {
        // Pending work runs first, so the collection view's cells exist before the lookup.
        driver.runUntilIdle();
        const auto target = cell(item);
        ASSERT_NE(target, nullptr) << "item " << item << " is not on screen";
        ASSERT_TRUE(driver.tap(*target));
    }
    std::vector<std::shared_ptr<ui::View>> blurs() const {
        std::vector<std::shared_ptr<ui::View>> found;
        // Blur overlays are found by their tag among the preview's own subviews.
        for (const auto& subview : preview()->subviews())
            if (subview->tag() == SketchCameraVC::blurOverlayTag)
                found.push_back(subview);
        return found;
    }
    // The capture is written as temporaryImage.png in the documents folder, and the tests watch
    // whether that file exists.
    std::filesystem::path captureFile() const {
        return *foundation::FileManager::defaultManager().documentsDirectory(true) /
               "temporaryImage.png";
    }
    // Taps capture and waits (real time) until the frame is on disk.
    bool captureAndWaitForFile() {
        const auto button = driver.viewWithAccessibilityIdentifier("SketchCamera.Capture");
        // Returns false when the button is missing or the tap fails. Otherwise it waits up to
        // cameraPatience seconds for the file.
        if (!button || !driver.tap(*button))
            return false;
        return dispatch::RunLoop::main().runUntil(
            [&] { return std::filesystem::exists(captureFile()); }, cameraPatience);
    }
    std::size_t picturesInAlbum() const { return photos::Asset::fetchAssets().count(); }
    // The album's save reports on the library's queue.
    bool waitForSave() {
        // The test learns that the save finished only from this printed line.
        return dispatch::RunLoop::main().runUntil([&] { return printed("** Image was saved"); },
                                                  cameraPatience);
    }
};

// Largest channel difference between two pictures of the same size.
int largestDifference(const graphics::Image& a, const graphics::Image& b) {
    // Both pictures need bitmaps. If their sizes differ the result is 256, above any byte
    // difference. Otherwise it is the largest difference over all four bytes of every pixel, so
    // identical pictures give 0.
    const auto& x = *a.bitmap();
    const auto& y = *b.bitmap();
    if (x.width() != y.width() || x.height() != y.height())
        return 256;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < 4 * x.width(); ++i)
            largest = std::max(largest, std::abs(x.row(row)[i] - y.row(row)[i]));
    return largest;
}

TEST_F(SketchCameraTest, TheFirstAppearanceFiltersThroughTheMarkedFirstThumbnail) {
    open();
    ASSERT_NE(camera->camera, nullptr);
    EXPECT_TRUE(camera->camera->isCapturing());
    EXPECT_EQ(camera->indexRowSelected, (ui::IndexPath{0, 0}));
    EXPECT_EQ(camera->currentFilterDataModel, filterAt(0));
    // After appearing, item 0 is both selected and running: its chain exists and its cell carries
    // the border.
    EXPECT_NE(filterAt(0)->operationBeforeBlend, nullptr) << "the chain of item 0 runs";
    ASSERT_NE(cell(0), nullptr);
    EXPECT_EQ(cell(0)->imageView.lock()->layer().borderWidth(), SketchCameraCell::borderWidth);
    EXPECT_EQ(cell(1)->imageView.lock()->layer().borderWidth(), 0);
    EXPECT_NE(cell(0)->imageView.lock()->image(), nullptr);
    EXPECT_TRUE(waitForNewFrames());
    // The result view stays hidden because nothing has been captured yet.
    EXPECT_TRUE(camera->resultView.lock()->isHidden());
}

TEST_F(SketchCameraTest, AFilterChangeStopsTheCameraBehindTheBlurAndRebuildsHalfASecondLater) {
    open();
    ASSERT_TRUE(filterAt(1)->defaultFilters);
    // Tapping item 1 stops the camera and detaches its targets. A light blur goes under the
    // preview's other subviews, with alpha set to 1 while its shown alpha starts from 0.
    tapFilter(1);
    EXPECT_TRUE(camera->isChangingFilter);
    EXPECT_EQ(camera->indexRowSelected, (ui::IndexPath{0, 1}));
    EXPECT_EQ(camera->currentFilterDataModel, filterAt(1));
    EXPECT_FALSE(camera->camera->isCapturing());
    EXPECT_EQ(camera->camera->targetCount(), 0u);
    ASSERT_EQ(blurs().size(), 1u);
    const auto blur = std::dynamic_pointer_cast<ui::VisualEffectView>(blurs().front());
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(preview()->subviews().front(), blur) << "the lowest subview";
    EXPECT_EQ(blur->effect(), ui::BlurStyle::light);
    EXPECT_EQ(blur->frame(), preview()->bounds());
    EXPECT_DOUBLE_EQ(blur->alpha(), 1);
    EXPECT_DOUBLE_EQ(blur->presentationAlpha(), 0);

    clock.advance(0.25);
    // With ease-out, the fade is past half way at half its time.
    EXPECT_GT(blur->presentationAlpha(), 0.5) << "ease-out: more than half way at half time";
    clock.advance(0.249);
    EXPECT_FALSE(camera->camera->isCapturing());
    EXPECT_TRUE(camera->isChangingFilter);

    // This 0.001 s completes 0.5 s. Capture resumes with the new chain built, and the blur's alpha
    // is set to 0 to fade out.
    clock.advance(0.001);
    EXPECT_TRUE(camera->camera->isCapturing());
    EXPECT_FALSE(camera->isChangingFilter);
    EXPECT_NE(filterAt(1)->operationBeforeBlend, nullptr);
    EXPECT_DOUBLE_EQ(blur->alpha(), 0);
    EXPECT_EQ(blurs().size(), 1u) << "still fading out";
    // After another 0.5 s the faded blur has been removed.
    clock.advance(0.5);
    EXPECT_TRUE(blurs().empty());
    EXPECT_TRUE(waitForNewFrames());
}

TEST_F(SketchCameraTest, TheBlurIsDarkInTheDarkInterfaceStyle) {
    open();
    camera->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    // Under the dark style the same change uses a dark blur.
    tapFilter(1);
    ASSERT_EQ(blurs().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::VisualEffectView>(blurs().front())->effect(),
              ui::BlurStyle::dark);
}

TEST_F(SketchCameraTest, TapsDuringAChangeOnlyMoveTheMark) {
    open();
    tapFilter(1);
    // A second tap during a change moves only the border. The selected row, the blur count and the
    // filter stay those of the first tap.
    tapFilter(2);
    EXPECT_EQ(camera->indexRowSelected, (ui::IndexPath{0, 1}));
    EXPECT_EQ(blurs().size(), 1u) << "no second change";
    EXPECT_EQ(cell(2)->imageView.lock()->layer().borderWidth(), SketchCameraCell::borderWidth);
    EXPECT_EQ(cell(1)->imageView.lock()->layer().borderWidth(), 0);
    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration);
    EXPECT_EQ(camera->currentFilterDataModel, filterAt(1)) << "the preview shows the first tap";
    EXPECT_FALSE(camera->isChangingFilter);

    // Once the change is over, a tap changes again.
    tapFilter(2);
    EXPECT_TRUE(camera->isChangingFilter);
    EXPECT_EQ(camera->indexRowSelected, (ui::IndexPath{0, 2}));
}

TEST_F(SketchCameraTest, CaptureSavesTheFrameOnDisplayIntoTheAlbum) {
    // The single-frame MJPEG clip makes every frame through a chain the same. Without a codec to
    // write it, the test is skipped.
    if (!useVideoFile())
        GTEST_SKIP() << "no codec here writes an MJPEG clip";
    open();
    tapFilter(1);
    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration);
    // Waiting for new frames after the change makes sure the displayed image came through chain 1.
    ASSERT_TRUE(waitForNewFrames());
    const auto onDisplay = preview()->displayedImage();
    ASSERT_NE(onDisplay, nullptr);

    ASSERT_TRUE(captureAndWaitForFile());
    // The file is on disk, but the album receives it only after 0.5 s on the manual clock.
    EXPECT_EQ(picturesInAlbum(), 0u) << "read back only after half a second";
    clock.advance(0.5);
    ASSERT_TRUE(waitForSave());
    ASSERT_EQ(picturesInAlbum(), 1u);
    const auto saved =
        graphics::decodeImageFile(photos::Asset::fetchAssets().firstObject()->originalFile());
    ASSERT_TRUE(saved);
    // The album keeps opaque pictures as JPEG at quality 0.95.
    EXPECT_LE(largestDifference(*saved.value(), *onDisplay), 40);
    EXPECT_FALSE(camera->resultView.lock()->isHidden());
    const auto thumbnail = camera->resuttImageView.lock()->image();
    ASSERT_NE(thumbnail, nullptr);
    // The thumbnail matches the displayed frame byte for byte, while the album copy may differ by
    // up to 40.
    EXPECT_EQ(largestDifference(*thumbnail, *onDisplay), 0) << "the chain's own frame";
}

TEST_F(SketchCameraTest, CaptureWithoutAChainSavesTheCamerasFrame) {
    if (!useVideoFile())
        GTEST_SKIP() << "no codec here writes an MJPEG clip";
    open();
    // Every look of the catalogue has a chain: film straight onto the preview.
    camera->stopCamera();
    // Restarting without a filter films straight onto the preview, so no filter model is current.
    camera->runPreview();
    ASSERT_TRUE(waitForNewFrames());
    ASSERT_EQ(camera->currentFilterDataModel, nullptr);
    const auto onDisplay = preview()->displayedImage();
    ASSERT_TRUE(captureAndWaitForFile());
    clock.advance(0.5);
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(picturesInAlbum(), 1u);
    EXPECT_EQ(largestDifference(*camera->resuttImageView.lock()->image(), *onDisplay), 0);
}

// After one full capture, capture is stopped so no new frame can come. The next tap must write no
// file, save nothing, print the save line no second time and leave the thumbnail as it was.
TEST_F(SketchCameraTest, AStaleCaptureFileIsNeverSavedAgain) {
    open();
    ASSERT_TRUE(waitForNewFrames());
    ASSERT_TRUE(captureAndWaitForFile());
    clock.advance(0.5);
    ASSERT_TRUE(waitForSave());
    ASSERT_EQ(picturesInAlbum(), 1u);
    const auto first = camera->resuttImageView.lock()->image();

    // No frame can arrive now: the next capture finds no picture.
    camera->camera->stopCapture();
    const auto button = driver.viewWithAccessibilityIdentifier("SketchCamera.Capture");
    ASSERT_TRUE(driver.tap(*button));
    // Checked right after the tap, the earlier capture's file is no longer there.
    EXPECT_FALSE(std::filesystem::exists(captureFile()));
    clock.advance(0.5);
    EXPECT_EQ(picturesInAlbum(), 1u);
    EXPECT_EQ(timesPrinted("** Image was saved"), 1);
    EXPECT_EQ(camera->resuttImageView.lock()->image(), first);
}

TEST_F(SketchCameraTest, WithoutDocumentsACaptureSaysItFailed) {
    open();
    // The documents folder fails only for this one tap.
    foundation::FileManager::defaultManager().simulateDocumentsFailure(true);
    const auto button = driver.viewWithAccessibilityIdentifier("SketchCamera.Capture");
    ASSERT_TRUE(driver.tap(*button));
    foundation::FileManager::defaultManager().simulateDocumentsFailure(false);
    EXPECT_TRUE(components::ProgressHUD::isVisible());
    EXPECT_NE(driver.viewWithTitle("Failed to take photo!"), nullptr);
    // The HUD shows the failure for 2 s and is gone once its fade has ended.
    clock.advance(2.0 + components::ProgressHUD::fadeDuration);
    EXPECT_FALSE(components::ProgressHUD::isVisible());
    clock.advance(0.5);
    // Half a second later the album is still empty.
    EXPECT_EQ(picturesInAlbum(), 0u);
}

TEST_F(SketchCameraTest, SwitchingToAMissingCameraKeepsThePreviewRunning) {
    open();
    tapFilter(1);
    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration);
    const auto running = camera->camera;
    ASSERT_TRUE(waitForNewFrames());

    // With only a back camera, switching prints an error and shows an alert with this title and
    // message. The camera object, its position, the filter and the capture all stay as they were.
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("SketchCamera.SwitchCamera")));
    EXPECT_TRUE(printed("Error switching camera : no front camera is available"));
    settle();
    EXPECT_NE(driver.viewWithTitle("Camera unavailable"), nullptr) << "the person is told";
    EXPECT_NE(driver.viewWithTitle("No front camera is available."), nullptr);
    EXPECT_EQ(camera->currentCamera, CameraPosition::back);
    EXPECT_EQ(camera->camera, running);
    EXPECT_EQ(camera->currentFilterDataModel, filterAt(1));
    EXPECT_TRUE(running->isCapturing());
    EXPECT_TRUE(waitForNewFrames()) << "the preview goes on through the chain";
}

TEST_F(SketchCameraTest, SwitchingCamerasKeepsTheFilter) {
    // With two pattern cameras, the switch builds a front camera that mirrors its frames. It is
    // capturing again after settling, with filter 1 kept.
    usePattern({CameraPosition::back, CameraPosition::front});
    open();
    tapFilter(1);
    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("SketchCamera.SwitchCamera")));
    EXPECT_EQ(camera->currentCamera, CameraPosition::front);
    EXPECT_EQ(camera->camera->position(), CameraPosition::front);
    EXPECT_TRUE(camera->camera->horizontallyMirrorFrontFacingCamera());
    settle();
    EXPECT_TRUE(camera->camera->isCapturing());
    EXPECT_EQ(camera->currentFilterDataModel, filterAt(1));
    EXPECT_TRUE(waitForNewFrames());
}

TEST_F(SketchCameraTest, WithoutACameraTheScreenSaysSoAndStillCloses) {
    // With no devices there is no camera: an error is printed and the NoCamera view is shown. A
    // filter tap starts no change that outlasts a second.
    filters::Camera::setAvailableDevices({});
    open();
    EXPECT_EQ(camera->camera, nullptr);
    EXPECT_TRUE(printed("Could not initialize rendering pipeline: no back camera is available"));
    EXPECT_NE(driver.viewWithAccessibilityIdentifier("SketchCamera.NoCamera"), nullptr);
    tapFilter(1);
    clock.advance(1);
    EXPECT_FALSE(camera->isChangingFilter);
    // No ad loaded: the screen leaves at once.
    AdsInterstitial::shared()->interstitial.reset();
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("SketchCamera.Close")));
    EXPECT_EQ(camera->view()->viewWithTag(AdsInterstitial::LOADING_ADS_POPUP_TAG), nullptr);
    clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(SketchCameraTest, CloseIsIgnoredDuringAChangeAndLeavesThroughTheInterstitialAfter) {
    open();
    // Close is ignored during a change: the selection stays on item 1 and no interstitial starts.
    tapFilter(1);
    const auto close = driver.viewWithAccessibilityIdentifier("SketchCamera.Close");
    ASSERT_TRUE(driver.tap(*close));
    EXPECT_EQ(camera->indexRowSelected, (ui::IndexPath{0, 1}));
    EXPECT_NE(AdsInterstitial::shared()->currentViewController, camera);

    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration);
    // After the change, Close clears the selection and hands the screen to the interstitial, which
    // shows its loading popup.
    ASSERT_TRUE(driver.tap(*close));
    EXPECT_EQ(camera->indexRowSelected, std::nullopt);
    EXPECT_EQ(AdsInterstitial::shared()->currentViewController, camera);
    EXPECT_NE(camera->view()->viewWithTag(AdsInterstitial::LOADING_ADS_POPUP_TAG), nullptr);
    // After 1 s and a transition the ad is presented over the screen, and capture stops while it
    // covers it.
    clock.advance(1.0 + ui::defaultTransitionDuration);
    ASSERT_NE(camera->presentedViewController(), nullptr) << "the ad";
    EXPECT_FALSE(camera->camera->isCapturing()) << "the ad covers the screen";
    // The ad's close button is tapped only after its countdown has run.
    clock.advance(adsdk::InterstitialAd::closeCountdownSeconds);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close")));
    clock.advance(ui::defaultTransitionDuration);
    settle();
    clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(camera->camera->isCapturing());
    // Once the ad closes, the screen is dismissed and stays stopped, with no current filter model.
    EXPECT_EQ(camera->currentFilterDataModel, nullptr);
}

TEST_F(SketchCameraTest, TheLastCaptureOpensInTheViewerAndThePreviewComesBackAfter) {
    open();
    ASSERT_TRUE(waitForNewFrames());
    // The capture fills the result view, and tapping it presents ImageSlideShowVC with the
    // thumbnail image.
    ASSERT_TRUE(captureAndWaitForFile());
    clock.advance(0.5);
    const auto result = camera->resultView.lock();
    ASSERT_FALSE(result->isHidden());
    ASSERT_TRUE(driver.tap(*result));
    clock.advance(ui::defaultTransitionDuration);
    const auto viewer =
        std::dynamic_pointer_cast<ImageSlideShowVC>(camera->presentedViewController());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->imageSelected, camera->resuttImageView.lock()->image());
    EXPECT_FALSE(camera->camera->isCapturing()) << "the viewer covers the full screen";

    // Dismissing the viewer rebuilds the chain behind one blur. Capture resumes after the change
    // duration.
    viewer->dismiss(false);
    EXPECT_EQ(blurs().size(), 1u) << "the chain is rebuilt behind the blur";
    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration);
    EXPECT_TRUE(camera->camera->isCapturing());
    EXPECT_TRUE(waitForNewFrames());
}

TEST_F(SketchCameraTest, TheShutterAndTheSwitchAreBundleIconsAtTheScreensScale) {
    open();
    const auto iconOf = [&](const char* identifier) -> graphics::ImagePtr {
        const auto button = std::dynamic_pointer_cast<ui::Button>(
            driver.viewWithAccessibilityIdentifier(identifier));
        return button ? button->image() : nullptr;
    };
    const struct {
        const char* identifier;
        double side;
    } icons[] = {{"SketchCamera.Capture", 72}, {"SketchCamera.SwitchCamera", 24}};
    const double scale = ui::Screen::main().scale();
    for (const auto& icon : icons) {
        const auto image = iconOf(icon.identifier);
        ASSERT_TRUE(image && image->bitmap()) << icon.identifier;
        EXPECT_EQ(image->size(), (graphics::Size{icon.side, icon.side})) << icon.identifier;
        EXPECT_EQ(image->scale(), scale) << icon.identifier;
    }
    // The shutter: a disc in the house's black inside a ring, clear between them.
    const auto shutter = iconOf("SketchCamera.Capture")->bitmap();
    // Maps a point to a pointer to that pixel's four bytes. At scale 2, (36, 36) is row 72 and
    // byte 4 × 72 = 288.
    const auto pixel = [&](double x, double y) {
        return shutter->row(static_cast<int>(y * scale)) + 4 * static_cast<int>(x * scale);
    };
    // The disc's centre is at (36, 36), half of the 72-point icon, and its four bytes are compared
    // exactly.
    const std::uint8_t* centre = pixel(36, 36);
    EXPECT_EQ((std::array<int, 4>{centre[0], centre[1], centre[2], centre[3]}),
              (std::array<int, 4>{0x1E, 0x1C, 0x1C, 0xFF}));
    // Moving right from the centre, 28.5 points is clear and 33 points is the opaque ring.
    EXPECT_EQ(pixel(36 + 28.5, 36)[3], 0) << "between the disc and the ring";
    EXPECT_EQ(pixel(36 + 33, 36)[3], 0xFF) << "the ring";
}

TEST_F(SketchCameraTest, ScreenshotOfThePreviewOnAChain) {
    // What a machine without a webcam shows: the bundle's picture.
    media::installConfiguredCameras();
    open();
    ASSERT_TRUE(waitForNewFrames());
    tapFilter(1);
    // Half way through the change, the screenshot shows the blur.
    clock.advance(SketchCameraVC::ChangeFilterAnimationDuration / 2);
    ASSERT_TRUE(driver.saveScreenshot(adstest::screenshotFolder() / "SketchCameraVC-changing.png"));
    // The clock runs 1.5 durations more, past the end of the change, before waiting for three
    // frames through the chain.
    clock.advance(1.5 * SketchCameraVC::ChangeFilterAnimationDuration);
    ASSERT_TRUE(waitForNewFrames(3));
    ASSERT_TRUE(captureAndWaitForFile());
    clock.advance(0.5);
    driver.runUntilIdle();
    const auto shot = driver.screenshot();
    ASSERT_NE(shot, nullptr);
    // 780 × 1688 pixels is 390 × 844 points at scale 2.
    EXPECT_EQ(shot->bitmap()->width(), 780);
    EXPECT_EQ(shot->bitmap()->height(), 1688);
    ASSERT_TRUE(driver.saveScreenshot(adstest::screenshotFolder() / "SketchCameraVC.png"));
}

} // namespace
