/*
 * Exercises the image picker in a window: the library grid, the file browser, picking files,
 * cancelling, editing through the crop view, the camera source, and reading the user-dirs file.
 * Each test presents an ImagePickerController from the fixture's presenter, with the fixture's
 * pictures folder as its start folder. It then taps views by accessibility identifier or calls
 * pickFile directly, and reads what RecordingDelegate received. Decoding finishes off the main
 * queue, so waitForAnswer spins the main run loop until an answer arrives. When a pick yields no
 * image, lastError says why. Teardown clears the window and any HUD, and the camera fixture also
 * restores the device list.
 */
#include "platform/components/desktop/PicturesFolder.h"
#include "platform/components/picker/CameraCaptureController.h"
#include "platform/components/picker/FileBrowserController.h"
#include "platform/components/picker/ImagePickerController.h"
#include "platform/components/picker/PhotoGridController.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/filters/Camera.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/components/ComponentTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedHome.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using components::ImagePickerController;
using components::ImagePickerInfo;
using components::ImagePickerInfoKey;
using components::ImagePickerSourceType;
namespace fs = std::filesystem;

// Keeps a copy of the last info map. Cancels are counted and then passed on to the base
// implementation, so its own handling still runs.
struct RecordingDelegate : components::ImagePickerControllerDelegate {
    std::optional<ImagePickerInfo> info;
    int cancels = 0;
    void
    imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController&,
                                                       const ImagePickerInfo& picked) override {
        info = picked;
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override {
        ++cancels;
        ImagePickerControllerDelegate::imagePickerControllerDidCancel(picker);
    }
    // Null when there is no answer or the answer holds no original image. The failure tests rely
    // on this.
    graphics::ImagePtr original() const {
        if (!info || !info->contains(ImagePickerInfoKey::originalImage))
            return nullptr;
        return std::get<graphics::ImagePtr>(info->at(ImagePickerInfoKey::originalImage));
    }
};

// Same byte order as the crop tests' pictures. Each 0-to-1 channel is scaled by 255 and truncated,
// so 0.85 gives 216.
graphics::ImagePtr plainPicture(int width, int height, graphics::Color color,
                                graphics::Orientation orientation = graphics::Orientation::up) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = bitmap->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(color.blue * 255);
            p[1] = static_cast<std::uint8_t>(color.green * 255);
            p[2] = static_cast<std::uint8_t>(color.red * 255);
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap), 1, orientation);
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// JPEG at quality 0.9. A failed encode fails the test and leaves the file unwritten.
void writeJpeg(const fs::path& file, const graphics::ImagePtr& image) {
    const auto data = graphics::encodeJpeg(*image, 0.9);
    ASSERT_TRUE(data.ok());
    writeBytes(file, data.value().asStringView());
}

// A fresh home (an empty library), a presenter in a key window, and a folder of files.
struct ImagePickerTest : componenttest::WindowFixture {
    // A fresh home, so the shared photo library starts empty unless a test imports into it.
    foundation::testing::ScopedHome home;
    std::shared_ptr<ui::ViewController> presenter = std::make_shared<ui::ViewController>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    fs::path pictures = home.folder() / "Pictures";

    ImagePickerTest() {
        fs::create_directories(pictures);
        presenter->view()->setBackgroundColor(graphics::Color::white());
        show(presenter);
    }
    // Dropping the window's root removes the presented picker, and the HUD is dismissed so neither
    // leaks into the next test.
    ~ImagePickerTest() override {
        window->setRootViewController(nullptr);
        components::ProgressHUD::dismiss();
    }

    // Source, editing, delegate and start folder are set before presenting. The 0.3 s advance and
    // the layout pass let the picker's first screen appear.
    std::shared_ptr<ImagePickerController>
    presentPicker(ImagePickerSourceType source = ImagePickerSourceType::photoLibrary,
                  bool editing = false) {
        auto picker = std::make_shared<ImagePickerController>();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        picker->setDelegate(delegate);
        picker->setStartFolder(pictures);
        presenter->present(picker, true);
        clock.advance(0.3);
        window->layoutIfNeeded();
        return picker;
    }
    // Waits for the decoding off the main queue and the answer on it.
    bool waitForAnswer() {
        // Returns what runUntil reports. Tests assert it is true before reading info.
        return dispatch::RunLoop::main().runUntil([&] { return delegate->info.has_value(); });
    }
    bool tapIdentifier(std::string_view identifier) {
        // Lays out first so views added by the previous step can be found.
        window->layoutIfNeeded();
        const auto view = driver.viewWithAccessibilityIdentifier(identifier);
        return view && driver.tap(*view);
    }
};

TEST_F(ImagePickerTest, TheGridShowsTheLibraryAndATapPicksTheOriginal) {
    std::vector<fs::path> files;
    const graphics::Color colours[] = {
        {0.85, 0.3, 0.2, 1}, {0.2, 0.55, 0.85, 1}, {0.3, 0.7, 0.35, 1}};
    // Three plain pictures 300, 400 and 500 wide, plus two sample photos, make five library
    // assets.
    for (int i = 0; i < 3; ++i) {
        files.push_back(pictures / ("photo" + std::to_string(i) + ".jpg"));
        writeJpeg(files.back(), plainPicture(300 + 100 * i, 200, colours[i]));
    }
    files.push_back(testsupport::samplePhoto("chelsea.png"));
    files.push_back(testsupport::samplePhoto("coffee.png"));
    for (const auto& imported : photos::PhotoLibrary::shared()->importFiles(files))
        ASSERT_TRUE(imported.ok());

    auto picker = presentPicker();
    auto grid = std::dynamic_pointer_cast<components::PhotoGridController>(
        picker->viewControllers().front());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->assets().size(), 5u);
    EXPECT_EQ(picker->topViewController()->title(), "Photos");
    // The predicate never holds, so this only runs for 0.5 s while thumbnails arrive. runUntilIdle
    // then drains what is left before the snapshot.
    driver.runUntil([&] { return false; }, 0.5); // thumbnails arrive on the main queue
    dispatch::RunLoop::main().runUntilIdle();
    snap("components-image-picker-grid");

    // Photo.1 is the second grid cell, so it is checked against assets().at(1).
    ASSERT_TRUE(tapIdentifier("ImagePicker.Photo.1"));
    ASSERT_TRUE(waitForAnswer());
    const auto& info = *delegate->info;
    ASSERT_NE(delegate->original(), nullptr);
    const auto asset = grid->assets().at(1);
    EXPECT_EQ(delegate->original()->pixelSize(),
              (graphics::Size{double(asset.pixelWidth()), double(asset.pixelHeight())}));
    // Both the image URL and the media URL point at the asset's original file.
    EXPECT_EQ(std::get<foundation::Url>(info.at(ImagePickerInfoKey::imageURL)),
              foundation::Url::fileURL(asset.originalFile()));
    EXPECT_EQ(std::get<foundation::Url>(info.at(ImagePickerInfoKey::mediaURL)),
              foundation::Url::fileURL(asset.originalFile()));
    EXPECT_EQ(std::get<std::string>(info.at(ImagePickerInfoKey::mediaType)), "public.image");
}

TEST_F(ImagePickerTest, AnEmptyLibraryOffersTheFileBrowser) {
    auto picker = presentPicker();
    window->layoutIfNeeded();
    EXPECT_NE(driver.viewWithTitle("No Photos"), nullptr);
    snap("components-image-picker-empty");
    // The empty-library screen offers a file button that pushes a browser opened at the start
    // folder.
    ASSERT_TRUE(tapIdentifier("ImagePicker.OpenFile"));
    clock.advance(0.3);
    auto browser =
        std::dynamic_pointer_cast<components::FileBrowserController>(picker->topViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->folder(), pictures);
}

TEST_F(ImagePickerTest, TheFileBrowserListsFoldersThenPictures) {
    fs::create_directories(pictures / "Holidays");
    fs::create_directories(pictures / ".cache");
    writeJpeg(pictures / "beach.jpg", plainPicture(40, 30, {0.9, 0.8, 0.5, 1}));
    writeJpeg(pictures / "Alps.JPEG", plainPicture(40, 30, {0.5, 0.6, 0.9, 1}));
    writeBytes(pictures / "notes.txt", "not a picture");
    // Hidden entries and the text file must not be listed, while the upper-case .JPEG extension
    // must be.
    writeBytes(pictures / ".hidden.png", "hidden");
    auto picker = presentPicker();
    picker->showFileBrowser();
    clock.advance(0.3);
    auto browser =
        std::dynamic_pointer_cast<components::FileBrowserController>(picker->topViewController());
    ASSERT_NE(browser, nullptr);
    std::vector<std::string> titles;
    for (const auto& entry : browser->entries())
        titles.push_back(entry.title);
    // An entry for the enclosing folder comes first, then folders, then pictures.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Enclosing Folder", "Holidays", "Alps.JPEG", "beach.jpg"}));
    snap("components-image-picker-files");

    // Tapping a folder pushes a new browser for it. This one is empty and says so.
    ASSERT_TRUE(tapIdentifier("FileBrowser.Holidays"));
    clock.advance(0.3);
    auto inner =
        std::dynamic_pointer_cast<components::FileBrowserController>(picker->topViewController());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->folder(), pictures / "Holidays");
    EXPECT_NE(driver.viewWithTitle("No pictures in this folder."), nullptr);
}

TEST_F(ImagePickerTest, APickedFileKeepsItsExifOrientation) {
    // Stored 60 x 40 and marked "right": it stands 40 wide and 60 high.
    writeJpeg(pictures / "portrait.jpg",
              plainPicture(60, 40, {0.2, 0.2, 0.8, 1}, graphics::Orientation::right));
    auto picker = presentPicker();
    picker->showFileBrowser();
    clock.advance(0.3);
    ASSERT_TRUE(tapIdentifier("FileBrowser.portrait.jpg"));
    ASSERT_TRUE(waitForAnswer());
    const auto image = delegate->original();
    ASSERT_NE(image, nullptr);
    // Unlike a crop, a pick keeps the file's orientation tag. Its size is the upright 40 x 60.
    EXPECT_EQ(image->orientation(), graphics::Orientation::right);
    EXPECT_EQ(image->pixelSize(), (graphics::Size{40, 60}));
    EXPECT_FALSE(picker->lastError().has_value());
}

TEST_F(ImagePickerTest, AFileThatIsNoPictureEndsWithoutAnImage) {
    // The current limit is saved so it can be put back once the cases have run.
    const auto saved = graphics::decodePixelLimit();
    writeBytes(pictures / "empty.jpg", "");
    writeBytes(pictures / "cut.jpg", std::string("\xFF\xD8\xFF\xE0garbage bytes", 17));
    writeBytes(pictures / "letter.png", "Dear reader, this is text.");
    writeJpeg(pictures / "large.jpg", plainPicture(300, 300, {0.5, 0.5, 0.5, 1}));
    const struct {
        const char* file;
        foundation::ErrorKind kind;
    } cases[] = {{"empty.jpg", foundation::ErrorKind::empty},
                 {"cut.jpg", foundation::ErrorKind::truncated},
                 {"letter.png", foundation::ErrorKind::unsupported},
                 {"large.jpg", foundation::ErrorKind::tooLarge}};
    // One pixel below 300 x 300, so the otherwise valid large.jpg must be refused as tooLarge.
    graphics::setDecodePixelLimit(300 * 300 - 1);
    auto picker = presentPicker();
    for (const auto& c : cases) {
        // Cleared each round so waitForAnswer waits for this file's own answer.
        delegate->info.reset();
        picker->pickFile(pictures / c.file);
        ASSERT_TRUE(waitForAnswer()) << c.file;
        EXPECT_EQ(delegate->original(), nullptr) << c.file;
        // A failed pick still answers, with the file's URL but no image.
        EXPECT_TRUE(delegate->info->contains(ImagePickerInfoKey::imageURL)) << c.file;
        ASSERT_TRUE(picker->lastError().has_value()) << c.file;
        EXPECT_EQ(picker->lastError()->kind, c.kind)
            << c.file << ": " << picker->lastError()->message;
    }
    graphics::setDecodePixelLimit(saved);
}

TEST_F(ImagePickerTest, CancelDismissesThePicker) {
    presentPicker();
    ASSERT_TRUE(tapIdentifier("ImagePicker.Cancel"));
    clock.advance(0.3);
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, EditingCropsBeforeTheAnswer) {
    writeJpeg(pictures / "wide.jpg", plainPicture(200, 100, {0.8, 0.4, 0.1, 1}));
    auto picker = presentPicker(ImagePickerSourceType::photoLibrary, true);
    picker->pickFile(pictures / "wide.jpg");
    // With editing on, the decoded pick pushes a crop view as a second screen, and the delegate
    // hears nothing until Done.
    dispatch::RunLoop::main().runUntil([&] { return picker->viewControllers().size() == 2; });
    clock.advance(0.3);
    EXPECT_FALSE(delegate->info.has_value());
    ASSERT_NE(driver.viewWithTitle("Choose"), nullptr);
    ASSERT_TRUE(tapIdentifier("CropView.Done"));
    ASSERT_TRUE(delegate->info.has_value());
    EXPECT_NE(delegate->original(), nullptr);
    const auto edited =
        std::get<graphics::ImagePtr>(delegate->info->at(ImagePickerInfoKey::editedImage));
    // Done on the untouched crop gives an edited image and crop rect covering the whole 200 x 100
    // picture, alongside the original.
    EXPECT_EQ(edited->pixelSize(), (graphics::Size{200, 100}));
    EXPECT_EQ(std::get<graphics::Rect>(delegate->info->at(ImagePickerInfoKey::cropRect)),
              graphics::Rect::make(0, 0, 200, 100));
}

// Captures the device list on construction and puts it back after the window's root has been
// cleared.
struct CameraPickerTest : ImagePickerTest {
    std::vector<filters::CameraDevice> savedDevices = filters::Camera::availableDevices();
    ~CameraPickerTest() override {
        window->setRootViewController(nullptr);
        filters::Camera::setAvailableDevices(savedDevices);
    }
};

TEST_F(CameraPickerTest, TheShutterPicksTheFrameOnScreen) {
    auto decoded = graphics::decodeImageFile(testsupport::samplePhoto("astronaut.png"));
    ASSERT_TRUE(decoded.ok());
    // A single back camera built from a decoded sample photo.
    filters::Camera::setAvailableDevices({{filters::CameraPosition::back, 60, decoded.value()}});
    auto picker = presentPicker(ImagePickerSourceType::camera);
    auto camera =
        std::dynamic_pointer_cast<components::CameraCaptureController>(picker->topViewController());
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->cameraProblem().has_value());
    ASSERT_TRUE(tapIdentifier("ImagePicker.Shutter"));
    // The first frames come from the camera's own thread.
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] {
        camera->takePicture();
        return delegate->info.has_value();
    }));
    snap("components-image-picker-camera");
    ASSERT_NE(delegate->original(), nullptr);
    EXPECT_EQ(delegate->original()->pixelSize(), (graphics::Size{1280, 720}));
    // A camera shot has no file, so the answer carries no image URL.
    EXPECT_FALSE(delegate->info->contains(ImagePickerInfoKey::imageURL));
    EXPECT_EQ(std::get<std::string>(delegate->info->at(ImagePickerInfoKey::mediaType)),
              "public.image");
}

TEST_F(CameraPickerTest, WithoutACameraOnlyCancelWorks) {
    // With no devices, the camera source reports itself unavailable. The picker shows a message,
    // its shutter is disabled, and Cancel still dismisses it.
    filters::Camera::setAvailableDevices({});
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
    auto picker = presentPicker(ImagePickerSourceType::camera);
    EXPECT_NE(driver.viewWithTitle("No camera is available."), nullptr);
    auto shutter = driver.find<ui::Button>("ImagePicker.Shutter");
    ASSERT_NE(shutter, nullptr);
    EXPECT_FALSE(shutter->isEnabled());
    ASSERT_TRUE(tapIdentifier("ImagePicker.Cancel"));
    clock.advance(0.3);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST(PicturesFolderTest, ReadsTheUserDirsFile) {
    const struct {
        const char* text;
        std::optional<fs::path> folder;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         fs::path("/home/ann/Bilder")},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\n  XDG_PICTURES_DIR=\"/srv/photos\"\n",
         fs::path("/srv/photos")},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"\"\n", std::nullopt},
    };
    // $HOME is replaced by the given home, a line starting with # is skipped, leading spaces are
    // tolerated, and a missing key or an empty value gives no folder.
    for (const auto& c : cases)
        EXPECT_EQ(components::picturesFolderFromUserDirs(c.text, "/home/ann"), c.folder) << c.text;
}

} // namespace
