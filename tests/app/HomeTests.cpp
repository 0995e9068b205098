/*
 * Drives the launched application's home screen through its buttons and checks where each one
 * leads. It covers the catalogue load and its analytics event, the side menu, camera and
 * photo-library permission outcomes, the source sheet, bad and oversized picked files, the crop
 * view's hand-off to an editor with the crop view's timed removal, transparent pictures flattened
 * on white, and the native ad container. HomeTest adds a Pictures folder and helpers to open the
 * library picker, pick a file, and view the presented alert or picker and the navigation stack.
 * The helpers run in order: launch, openLibraryPicker, then pickFile, which asserts that a picker
 * is showing. Time moves through the fixture's manual clock, except for the file decode, which
 * pickFile awaits in real time.
 */
#include "ads/AdsNative.h"
#include "effects/ListSketchRefactor.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/media/CameraAuthorization.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controls/Button.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TransparentPicture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

using apptest::AppFixture;
using apptest::StandInScreen;
using photos::AuthorizationStatus;

// The alerts are compared with these strings by equality, so they must match the shown text
// character for character, curly quotes included.
const std::string cameraTitle = "\u201CVelmora\u201D Would Like to Access your Camera";
const std::string cameraMessage =
    "Please accept Velmora using your Camera to continue with the selected feature!";
const std::string photosTitle = "\u201CVelmora\u201D Would Like to Access your Photos";
const std::string photosMessage =
    "See all your amazing work with Velmora by allowing Photos access!";

// Fills each pixel's four bytes so the left and right halves differ, with the last byte at 255. It
// tags the image with the given orientation without moving any pixel. For width 40, columns 0 to
// 19 take the first colour and 20 to 39 the second; for an odd width the extra column goes to the
// right half.
graphics::ImagePtr plainPicture(int width, int height, graphics::Orientation orientation) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = bitmap->row(y) + 4 * x;
            // Left half red, right half blue, as stored.
            p[0] = x < width / 2 ? 0 : 255;
            p[1] = 0;
            p[2] = x < width / 2 ? 255 : 0;
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap), 1, orientation);
}

// Binary mode, so the bytes are written untranslated; the file closes when out leaves scope.
void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Creates a Pictures folder in the fresh home; openLibraryPicker points each picker at it.
struct HomeTest : AppFixture {
    std::filesystem::path pictures = home.folder() / "Pictures";
    HomeTest() { std::filesystem::create_directories(pictures); }

    std::shared_ptr<ui::AlertController> alert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(presented());
    }
    std::shared_ptr<components::ImagePickerController> picker() const {
        return std::dynamic_pointer_cast<components::ImagePickerController>(presented());
    }
    // The sketch button, then "From Library": the picker on screen.
    std::shared_ptr<components::ImagePickerController> openLibraryPicker(const char* card) {
        // These are EXPECT and not ASSERT because the helper returns a value. Callers check the
        // returned picker for null instead.
        EXPECT_TRUE(tapView(card));
        wait(0.5);
        EXPECT_TRUE(driver.chooseAction("From Library"));
        wait(0.5);
        auto shown = picker();
        // The start folder is set only when a picker actually appeared, so a failed tap yields
        // null rather than a dereference.
        if (shown)
            shown->setStartFolder(pictures);
        return shown;
    }
    // Picks `file` in the picker and waits for the crop view or an alert. The file
    // decodes on a worker thread, which manual time does not hasten: the answer is
    // awaited in real time first, then the picker's dismissal runs on the clock.
    void pickFile(const std::filesystem::path& file) {
        auto shown = picker();
        // A fatal assertion here returns only from this helper and the test goes on. Callers that
        // must stop wrap it in ASSERT_NO_FATAL_FAILURE, as the crop tests do.
        ASSERT_NE(shown, nullptr);
        shown->pickFile(file);
        // The HUD's disappearance marks the worker's answer. Only after that does the driver wait
        // for the picker to leave.
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil([] { return !presentedIsHud(); }));
        ASSERT_TRUE(driver.runUntil([&] { return picker() == nullptr; }));
        // The half second lets the crop push or the alert's presentation finish before the caller
        // inspects either.
        wait(0.5);
    }
    // Opens the sketch card's picker and picks a plain 40 x 30 photo: the crop view shows.
    void pickPlainPhotoForSketch() {
        const auto file = pictures / "plain.png";
        writeFile(file, graphics::encodePng(*plainPicture(40, 30, graphics::Orientation::up))
                            .value()
                            .asStringView());
        ASSERT_NE(openLibraryPicker("Sketch"), nullptr);
        pickFile(file);
    }
    // The HUD is process-wide, so this is static and sees any HUD, not only one raised by this
    // picker.
    static bool presentedIsHud() { return components::ProgressHUD::isVisible(); }
    // Returned by value, so the vector a test holds does not change with later pushes or pops.
    std::vector<ui::ViewControllerPtr> stack() const { return navigation()->viewControllers(); }
};

TEST_F(HomeTest, LoadingTheHomeScreenLoadsTheCatalogueAndLogsTheUsageEvent) {
    launch();
    // Launch alone loads the catalogue; no tap has happened yet.
    ASSERT_TRUE(ListSketchRefactor::shared().filters.has_value());
    EXPECT_FALSE(ListSketchRefactor::shared().filters->empty());
    // Reads the analytics log one JSON object per line. Only select_content events count, and
    // exactly one is expected.
    std::ifstream log(foundation::homeDirectory() / "Logs" / "analytics.jsonl");
    std::string line;
    int events = 0;
    while (std::getline(log, line)) {
        const auto event = nlohmann::json::parse(line);
        if (event["name"] != "select_content")
            continue;
        ++events;
        const auto& parameters = event["parameters"];
        const std::string id = parameters["item_id"];
        // The id must be "id-" plus a single digit, and item_name is that digit as a number. For
        // id-3, id.back() - '0' gives 3.
        EXPECT_TRUE(std::regex_match(id, std::regex("id-[0-9]"))) << id;
        EXPECT_EQ(parameters["item_name"], id.back() - '0');
        EXPECT_EQ(parameters["content_type"], "cont");
    }
    EXPECT_EQ(events, 1);
}

TEST_F(HomeTest, TheMenuButtonRevealsTheMenu) {
    launch();
    // Asserted first so that the dereference on the next line is guarded.
    ASSERT_NE(home_()->leftBarButton, nullptr);
    ASSERT_TRUE(driver.tapBarButtonItem(*home_()->leftBarButton));
    wait(0.5);
    EXPECT_TRUE(container()->isMenuRevealed());
    snap("app-menu");
}

// --- The access table, through the camera and album buttons -------------------

struct AccessCase {
    const char* name;
    AuthorizationStatus status;
    AuthorizationStatus promptAnswer;
    bool granted;
};

// Uses each case's name field as its test name suffix.
std::string caseName(const ::testing::TestParamInfo<AccessCase>& info) {
    return info.param.name;
}

// Maps the photo status onto the camera's own status type. Any value not listed, authorized
// included, becomes authorized.
media::AuthorizationStatus cameraStatus(AuthorizationStatus status) {
    switch (status) {
    case AuthorizationStatus::notDetermined:
        return media::AuthorizationStatus::notDetermined;
    case AuthorizationStatus::restricted:
        return media::AuthorizationStatus::restricted;
    case AuthorizationStatus::denied:
        return media::AuthorizationStatus::denied;
    default:
        return media::AuthorizationStatus::authorized;
    }
}

struct CameraAccessTest : HomeTest, ::testing::WithParamInterface<AccessCase> {};

TEST_P(CameraAccessTest, TheSketchCameraOpensOnlyWhenAccessIsGranted) {
    const auto& param = GetParam();
    // Camera access is set through media, and the prompt answer through the scripted photos
    // prompt; both are in place before launch.
    media::setAuthorizationStatus(media::MediaType::video, cameraStatus(param.status));
    prompt->setAnswer(photos::PermissionKind::camera, param.promptAnswer);
    launch();
    ASSERT_TRUE(tapView("Sketch Camera"));
    // Either outcome presents something, the camera screen or an alert, so waiting for any
    // presentation covers both branches.
    ASSERT_TRUE(driver.runUntil([&] { return presented() != nullptr; }));
    wait(0.5);
    if (param.granted) {
        auto camera = std::dynamic_pointer_cast<StandInScreen>(presented());
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->storyboardIdentifier(), "SketchCameraVC");
        EXPECT_EQ(camera->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
    } else {
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->alertTitle(), cameraTitle);
        EXPECT_EQ(alert()->message(), cameraMessage);
    }
    // The prompt is asked once for notDetermined and never for a status already known.
    EXPECT_EQ(prompt->timesAsked(photos::PermissionKind::camera),
              param.status == AuthorizationStatus::notDetermined ? 1 : 0);
}

// Authorised with a refusing prompt answer, and Denied or Restricted with an allowing one, show
// that a known status is used as is and the prompt answer is ignored.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CameraAccessTest,
    ::testing::Values(AccessCase{"Authorised", AuthorizationStatus::authorized,
                                 AuthorizationStatus::denied, true},
                      AccessCase{"Denied", AuthorizationStatus::denied,
                                 AuthorizationStatus::authorized, false},
                      AccessCase{"Restricted", AuthorizationStatus::restricted,
                                 AuthorizationStatus::authorized, false},
                      AccessCase{"AskedAndAllowed", AuthorizationStatus::notDetermined,
                                 AuthorizationStatus::authorized, true},
                      AccessCase{"AskedAndRefused", AuthorizationStatus::notDetermined,
                                 AuthorizationStatus::denied, false}),
    caseName);

struct AlbumAccessTest : HomeTest, ::testing::WithParamInterface<AccessCase> {};

TEST_P(AlbumAccessTest, TheAlbumOpensOnlyWhenAccessIsGranted) {
    const auto& param = GetParam();
    // Remembered only when known; notDetermined is left unstored so that the tap reaches the
    // prompt.
    if (param.status != AuthorizationStatus::notDetermined)
        photos::rememberPermission(photos::PermissionKind::photoLibrary, param.status);
    prompt->setAnswer(photos::PermissionKind::photoLibrary, param.promptAnswer);
    launch();
    ASSERT_TRUE(tapView("Album"));
    // A granted album is pushed onto the stack while a refusal presents an alert, so the wait
    // accepts either one.
    ASSERT_TRUE(driver.runUntil([&] { return presented() != nullptr || stack().size() > 1; }));
    wait(0.5);
    if (param.granted) {
        ASSERT_EQ(stack().size(), 2u);
        EXPECT_EQ(stack().back()->storyboardIdentifier(), "AlbumVC");
        EXPECT_EQ(presented(), nullptr);
    } else {
        EXPECT_EQ(stack().size(), 1u);
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->alertTitle(), photosTitle);
        EXPECT_EQ(alert()->message(), photosMessage);
    }
}

// Limited counts as granted, both when remembered and when it is the prompt's answer.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AlbumAccessTest,
    ::testing::Values(
        AccessCase{"Authorised", AuthorizationStatus::authorized, AuthorizationStatus::denied,
                   true},
        AccessCase{"Limited", AuthorizationStatus::limited, AuthorizationStatus::denied, true},
        AccessCase{"Denied", AuthorizationStatus::denied, AuthorizationStatus::authorized, false},
        AccessCase{"Restricted", AuthorizationStatus::restricted, AuthorizationStatus::authorized,
                   false},
        AccessCase{"AskedAndAllowed", AuthorizationStatus::notDetermined,
                   AuthorizationStatus::authorized, true},
        AccessCase{"AskedAndLimited", AuthorizationStatus::notDetermined,
                   AuthorizationStatus::limited, true},
        AccessCase{"AskedAndRefused", AuthorizationStatus::notDetermined,
                   AuthorizationStatus::denied, false}),
    caseName);

// Even with both accesses known in advance, the album push and the camera presentation wait for a
// later turn of the main queue. Nothing changes until settle runs that turn.
TEST_F(HomeTest, AKnownAccessDecisionStillArrivesOnALaterTurn) {
    media::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    photos::rememberPermission(photos::PermissionKind::photoLibrary,
                               AuthorizationStatus::authorized);
    launch();
    home_()->didClickAlbum();
    EXPECT_EQ(stack().size(), 1u);
    settle();
    EXPECT_EQ(stack().size(), 2u);
    wait(0.5);
    // Popped without animation so that the camera check starts from home at once.
    navigation()->popViewController(false);

    home_()->didClickSketchCamera();
    EXPECT_EQ(presented(), nullptr);
    settle();
    EXPECT_NE(presented(), nullptr);
}

TEST_F(HomeTest, ThePermissionAlertsOkOpensTheSettingsPage) {
    media::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::denied);
    launch();
    ASSERT_TRUE(tapView("Sketch Camera"));
    ASSERT_TRUE(driver.runUntil([&] { return alert() != nullptr; }));
    wait(0.5);
    snap("app-camera-alert");
    ASSERT_TRUE(driver.chooseAction("OK"));
    // The settings page is confirmed first by the printed line, then by the last URL the
    // application recorded.
    ASSERT_TRUE(driver.runUntil([&] { return printed("Settings opened: true"); }));
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().absoluteString(), ui::Application::openSettingsURLString);
}

// --- The source sheet -----------------------------------------------------------

TEST_F(HomeTest, EachEditorButtonAsksForASourceAndRemembersTheEditor) {
    launch();
    // Before any tap, the remembered editor is the filter editor.
    EXPECT_EQ(home_()->nameVCPush, "FilterImageVC");
    ASSERT_TRUE(tapView("Art Cartoon"));
    wait(0.5);
    // Tapping a card records its editor before any source is chosen.
    EXPECT_EQ(home_()->nameVCPush, "ArtCartoonVC");
    auto sheet = alert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->alertTitle(), "Select photo");
    // The sheet has a title and no message at all, not even an empty one.
    EXPECT_FALSE(sheet->message().has_value());
    std::vector<std::string> titles;
    for (const auto& action : sheet->actions())
        titles.push_back(action->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Take photo", "From Library", "Cancel"}));
    // The popover anchors on the tapped button. The home screen holds it through lock(), so it is
    // compared as a View.
    EXPECT_EQ(sheet->popoverPresentationController()->sourceView(),
              std::static_pointer_cast<ui::View>(home_()->artCartoonButton.lock()));
    snap("app-source-sheet");
    ASSERT_TRUE(driver.chooseAction("Cancel"));
    wait(0.5);
    EXPECT_EQ(presented(), nullptr);
    // Cancelling leaves the remembered editor as it was.
    EXPECT_EQ(home_()->nameVCPush, "ArtCartoonVC");

    ASSERT_TRUE(tapView("Sketch"));
    wait(0.5);
    // The Sketch card maps back to the filter editor.
    EXPECT_EQ(home_()->nameVCPush, "FilterImageVC");
    EXPECT_EQ(alert()->popoverPresentationController()->sourceView(), home_()->sketchButton.lock());
}

TEST_F(HomeTest, TakePhotoShowsTheCameraPickerOnALaterTurn) {
    media::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    launch();
    ASSERT_TRUE(tapView("Sketch"));
    wait(0.5);
    ASSERT_TRUE(driver.chooseAction("Take photo"));
    // No picker appears immediately after the choice; it comes only on a later turn.
    EXPECT_EQ(picker(), nullptr);
    ASSERT_TRUE(driver.runUntil([&] { return picker() != nullptr; }));
    EXPECT_EQ(picker()->sourceType(), components::ImagePickerSourceType::camera);
    EXPECT_FALSE(picker()->allowsEditing());
}

// A refused photo library does not block the file picker. The picker opens and logs its entry
// anyway.
TEST_F(HomeTest, FromLibraryOpensThePickerEvenWithPhotosRefused) {
    photos::rememberPermission(photos::PermissionKind::photoLibrary, AuthorizationStatus::denied);
    launch();
    auto shown = openLibraryPicker("Sketch");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sourceType(), components::ImagePickerSourceType::photoLibrary);
    EXPECT_TRUE(logged("Will Enter ImagePickerController, [:]"));
    ASSERT_TRUE(tapView("ImagePicker.Cancel"));
    wait(0.5);
    EXPECT_EQ(picker(), nullptr);
    // Cancelling returns home with nothing pushed.
    EXPECT_EQ(stack().size(), 1u);
}

// --- Bad files go down the "Invalid Image" road ------------------------------------

struct BadFile {
    const char* name;
    // Held as a std::string so the empty case and arbitrary content pass through intact.
    std::string bytes;
};

std::string badFileName(const ::testing::TestParamInfo<BadFile>& info) {
    return info.param.name;
}

// Keeps the first third of a valid 64 x 48 JPEG, so the header is real but the data is cut off. A
// 3000-byte encode would leave 1000 bytes.
std::string truncatedJpeg() {
    const auto data = graphics::encodeJpeg(*plainPicture(64, 48, graphics::Orientation::up), 0.9);
    const auto text = data.value().asStringView();
    return std::string(text.substr(0, text.size() / 3));
}

struct BadFileTest : HomeTest, ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, APickedFileThatIsNoPictureShowsTheInvalidImageAlert) {
    launch();
    const auto file = pictures / "picked.jpg";
    writeFile(file, GetParam().bytes);
    ASSERT_NE(openLibraryPicker("Sketch"), nullptr);
    pickFile(file);
    // Every bad file ends at the same alert with only home on the stack, and the crash report logs
    // the failed cast.
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), "Invalid Image");
    EXPECT_EQ(alert()->message(), "Unable to process this image, please select difference one!");
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_TRUE(logged("Did Enter ImagePickerController :: After Cast Image, "
                       "[\"Cast Image failed\": \"App didn't crash!\"]"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFile{"ZeroBytes", ""},
                                           BadFile{"PlainText", "these are not pixels\n"},
                                           BadFile{"TruncatedJpeg", truncatedJpeg()}),
                         badFileName);

TEST_F(HomeTest, APictureOverThePixelLimitIsInvalidToo) {
    launch();
    const auto file = pictures / "huge.png";
    writeFile(file, graphics::encodePng(*plainPicture(200, 200, graphics::Orientation::up))
                        .value()
                        .asStringView());
    const auto limit = graphics::decodePixelLimit();
    // A 200 x 200 picture is 40,000 pixels, four times the 10,000 allowed here. The global limit
    // is restored right after pickFile, whose own failures return only from the helper, before the
    // checks below.
    graphics::setDecodePixelLimit(100 * 100);
    ASSERT_NE(openLibraryPicker("Sketch"), nullptr);
    pickFile(file);
    graphics::setDecodePixelLimit(limit);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), "Invalid Image");
    EXPECT_EQ(stack().size(), 1u);
}

// --- The crop hand-off ----------------------------------------------------------------

TEST_F(HomeTest, TheCropViewLeavesTheStackOneSecondAfterTheEditorArrives) {
    launch();
    const auto file = pictures / "portrait.jpg";
    // Stored 80 x 60 and marked "right": it stands 60 wide and 80 high.
    writeFile(file, graphics::encodeJpeg(*plainPicture(80, 60, graphics::Orientation::right), 1.0)
                        .value()
                        .asStringView());
    ASSERT_NE(openLibraryPicker("Art Cartoon"), nullptr);
    pickFile(file);
    // Picking pushes the crop view, so the stack holds home and the crop view.
    ASSERT_EQ(stack().size(), 2u);
    auto crop = std::dynamic_pointer_cast<components::CropViewController>(stack().back());
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->doneButtonTitle(), "Done");
    EXPECT_EQ(crop->cancelButtonTitle(), "Cancel");
    EXPECT_EQ(crop->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);

    ASSERT_TRUE(tapView("CropView.Done"));
    // 0.35 s lets the editor's push finish, with the crop view still beneath it.
    wait(0.35);
    ASSERT_EQ(stack().size(), 3u);
    auto editor = std::dynamic_pointer_cast<StandInScreen>(stack().back());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->storyboardIdentifier(), "ArtCartoonVC");
    ASSERT_NE(editor->imageSeleted, nullptr);
    EXPECT_EQ(editor->imageSeleted->orientation(), graphics::Orientation::up);
    EXPECT_EQ(editor->imageSeleted->scale(), 1.0);
    // 60 x 80 is the stored 80 x 60 turned upright by its right tag. The editor gets it with
    // orientation up and scale 1.
    EXPECT_EQ(editor->imageSeleted->pixelSize(), (graphics::Size{60, 80}));

    // The crop view is still there 0.85 s after Done and gone at 1.05 s: it leaves one second
    // after the editor arrives.
    wait(0.5);
    EXPECT_EQ(stack().size(), 3u);
    wait(0.2);
    ASSERT_EQ(stack().size(), 2u);
    EXPECT_EQ(stack().front(), home_());
    // Only the crop view is removed; home and the editor keep their order.
    EXPECT_EQ(stack().back(), editor);

    navigation()->popViewController(true);
    wait(0.5);
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(HomeTest, GoingBackWithinTheSecondDoesNotBringTheEditorBack) {
    launch();
    ASSERT_NO_FATAL_FAILURE(pickPlainPhotoForSketch());
    ASSERT_TRUE(tapView("CropView.Done"));
    wait(0.35);
    ASSERT_EQ(stack().size(), 3u);

    // The editor is popped at 0.35 s, and waiting until 1.25 s (0.35 + 0.4 + 0.5) passes the crop
    // view's timed removal. The removal must not bring the editor back.
    navigation()->popViewController(true);
    wait(0.4);
    wait(0.5);
    const auto left = stack();
    ASSERT_EQ(left.size(), 1u) << "the crop view leaves, the editor stays gone";
    EXPECT_EQ(left.front(), home_());
}

TEST_F(HomeTest, CancellingTheCropGoesBackHomeWithNothingPushed) {
    launch();
    ASSERT_NO_FATAL_FAILURE(pickPlainPhotoForSketch());
    ASSERT_EQ(stack().size(), 2u);
    ASSERT_TRUE(tapView("CropView.Cancel"));
    // 1.5 s covers the crop view's leaving; afterwards home stands alone on the stack.
    wait(1.5);
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(HomeTest, ATransparentPictureIsCroppedAndEditedOnWhite) {
    launch();
    const auto file = pictures / "clear.png";
    writeFile(file,
              graphics::encodePng(*testsupport::halfClearPicture(40, 30)).value().asStringView());
    ASSERT_NE(openLibraryPicker("Art Cartoon"), nullptr);
    pickFile(file);
    auto crop = std::dynamic_pointer_cast<components::CropViewController>(stack().back());
    ASSERT_NE(crop, nullptr);
    ASSERT_NE(crop->image(), nullptr);
    const auto shown = crop->image()->bitmap();
    ASSERT_NE(shown, nullptr);
    // The crop view already receives a flattened picture, opaque throughout.
    EXPECT_TRUE(shown->isOpaque()) << "the crop view shows the picture on white";
    // Pixel 5 of row 15 lies in the clear half. Byte 4 * 5 + 2 = 22 is its byte 2; with byte 1
    // also at 255 it is white, where black would give 0.
    EXPECT_EQ(shown->row(15)[4 * 5 + 2], 255);
    EXPECT_EQ(shown->row(15)[4 * 5 + 1], 255) << "the clear half is white, not black";

    ASSERT_TRUE(tapView("CropView.Done"));
    wait(0.35);
    auto editor = std::dynamic_pointer_cast<StandInScreen>(stack().back());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->imageSeleted, nullptr);
    const auto& pixels = *editor->imageSeleted->bitmap();
    // Checks one pixel in each half, x = 5 and x = 35, with a tolerance of 3. In the red half the
    // byte at offset 1 must stay near 0.
    for (const auto& [x, r, g, label] :
         {std::tuple{5, 255, 255, "clear half"}, std::tuple{35, 255, 0, "red half"}}) {
        const auto* p = pixels.row(15) + 4 * x;
        EXPECT_NEAR(p[2], r, 3) << label;
        EXPECT_NEAR(p[1], g, 3) << label;
    }
}

TEST(HomeHandOff, ATransparentPictureReachesTheEditorOnWhite) {
    // Calls the hand-off directly, without launching. At pixel (2, 5) in the clear half, all three
    // colour bytes must be at least 250.
    const auto prepared = HomeVC::preparedForEditor(testsupport::halfClearPicture(20, 10));
    ASSERT_NE(prepared, nullptr);
    const auto* clear = prepared->bitmap()->row(5) + 4 * 2;
    EXPECT_GE(clear[0], 250);
    EXPECT_GE(clear[1], 250);
    EXPECT_GE(clear[2], 250);
}

TEST(HomeHandOff, AnUprightPictureReachesTheEditorAsANewPictureAtScaleOne) {
    const auto cropped = graphics::Image::make(
        plainPicture(30, 20, graphics::Orientation::up)->bitmap(), 2, graphics::Orientation::up);
    // Even an upright picture is redrawn. The result is a new object at scale 1 that keeps all 30
    // x 20 pixels, rather than the 15 x 10 point size the scale-2 input has.
    const auto prepared = HomeVC::preparedForEditor(cropped);
    ASSERT_NE(prepared, nullptr);
    EXPECT_NE(prepared, cropped);
    EXPECT_EQ(prepared->scale(), 1.0);
    EXPECT_EQ(prepared->pixelSize(), (graphics::Size{30, 20}));
}

// --- The native ad and the switch -------------------------------------------------------

TEST_F(HomeTest, SwitchingAdsOffTakesTheAdContainerAwayForGood) {
    launch();
    auto container = home_()->nativeAdViewContainer.lock();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->superview(), nullptr);
    // Turning ads off leaves the container attached on this turn; settle runs the queued removal.
    AdmodConfiguration::shared().setAllowShowAds(false);
    // Removed in a block of its own on the main queue.
    EXPECT_NE(container->superview(), nullptr);
    settle();
    EXPECT_EQ(container->superview(), nullptr);
    // Turning ads back on does not reattach the container.
    AdmodConfiguration::shared().setAllowShowAds(true);
    settle();
    EXPECT_EQ(container->superview(), nullptr);
    wait(0.5);
    snap("app-home-without-ads");
}

TEST_F(HomeTest, APresentingNativeAdIsKeptWhenHomeAppearsAgain) {
    launch();
    ASSERT_NE(home_()->adNative, nullptr);
    // Marks the ad as presenting, then runs home's appearance cycle by hand. The same ad object
    // must remain, and no new fetch may be made.
    home_()->adNative->isPresenting = true;
    const auto presenting = home_()->adNative;
    // The fetch count is taken before the appearance, so any new fetch shows as a difference.
    const auto fetches = source->fetches.size();
    home_()->beginAppearanceTransition(true, false);
    home_()->endAppearanceTransition();
    settle();
    EXPECT_EQ(home_()->adNative, presenting);
    EXPECT_EQ(source->fetches.size(), fetches);
}

} // namespace
