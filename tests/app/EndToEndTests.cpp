#include "common/ImageHelpers.h"
#include "editors/FilterImageVC.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/Fixtures.h"

#include <fstream>

namespace {

using apptest::AppFixture;

// A person's pictures folder holding a real photograph that the camera stored
// lying on its side: its EXIF orientation says to turn it upright.
struct EndToEndTest : AppFixture {
    std::filesystem::path pictures = home.folder() / "Pictures";
    std::optional<std::string> previousPictures;

    EndToEndTest() {
        std::filesystem::create_directories(pictures);
        if (const char* value = std::getenv("XDG_PICTURES_DIR"))
            previousPictures = value;
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    }
    ~EndToEndTest() override {
        if (previousPictures)
            ::setenv("XDG_PICTURES_DIR", previousPictures->c_str(), 1);
        else
            ::unsetenv("XDG_PICTURES_DIR");
    }
};

TEST_F(EndToEndTest, APhotoFileIsPickedCroppedAndReachesTheEditorUpright) {
    const auto photo = graphics::decodeImage(
        foundation::readFile(testsupport::samplePhoto("rocket.jpg")).value(), {});
    ASSERT_TRUE(photo.ok()) << photo.error().message;
    // Turned a quarter anticlockwise in its pixels and marked "right", as a phone held
    // on its side stores it: shown upright, the rocket stands as in the sample.
    const auto upright = photo.value()->pixelSize();
    const auto lying = common::normalizedOrientation(
        graphics::Image::make(photo.value()->bitmap(), 1, graphics::Orientation::left), true);
    const auto stored = lying->pixelSize();
    const auto sideways = graphics::Image::make(lying->bitmap(), 1, graphics::Orientation::right);
    {
        const auto jpeg = graphics::encodeJpeg(*sideways, 0.92);
        ASSERT_TRUE(jpeg.ok());
        std::ofstream out(pictures / "launch.jpg", std::ios::binary);
        const auto bytes = jpeg.value().asStringView();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The real sketch editor; the other screens are stand-ins.
    launch(apptest::standInScenes({"ArtCartoonVC", "AlbumVC", "SketchCameraVC"}));
    ASSERT_TRUE(tapView("Sketch"));
    wait(0.5);
    ASSERT_TRUE(driver.chooseAction("From Library"));
    wait(0.5);
    ASSERT_TRUE(tapView("ImagePicker.Files"));
    wait(0.5);
    snap("app-e2e-files");
    ASSERT_TRUE(tapView("FileBrowser.launch.jpg"));
    ASSERT_TRUE(driver.runUntil(
        [&] { return navigation()->viewControllers().size() == 2 && presented() == nullptr; }));
    wait(0.5);
    auto crop = std::dynamic_pointer_cast<components::CropViewController>(
        navigation()->viewControllers().back());
    ASSERT_NE(crop, nullptr);
    // The crop view works on the upright photo: tall, not wide.
    ASSERT_EQ(stored, (graphics::Size{upright.height, upright.width}));
    EXPECT_EQ(crop->image()->size(), upright);
    snap("app-e2e-crop");

    // A smaller crop in the photo's own pixels.
    const auto frame = graphics::Rect::make(20, 40, upright.width - 60, upright.height - 100);
    ASSERT_TRUE(crop->setImageCropFrame(frame).ok());
    ASSERT_TRUE(tapView("CropView.Done"));
    wait(0.5);

    auto editor = std::dynamic_pointer_cast<FilterImageVC>(navigation()->viewControllers().back());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->storyboardIdentifier(), "FilterImageVC");
    const auto& picture = editor->imageSeleted;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->orientation(), graphics::Orientation::up);
    EXPECT_EQ(picture->scale(), 1.0);
    EXPECT_EQ(picture->pixelSize(), frame.size);
    wait(1);
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
    snap("app-e2e-editor");
    EXPECT_TRUE(logged("Will Enter ImagePickerController, [:]"));
}

} // namespace
