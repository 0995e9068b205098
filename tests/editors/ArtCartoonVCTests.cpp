// The style editor through the UI driver: the first style on appearance, taps
// through the strip, the store's failures and a broken model as alerts, the
// presets and the blend, the debounced save at full size, Mix, add-frame and Back
// through the interstitial.
#include "ads/AdForwardView.h"
#include "editors/FilterImageVC.h"
#include "editors/PictureFrameVC.h"
#include "editors/ResultImageVC.h"
#include "effects/FirebaseStorageManager.h"
#include "effects/NSTDemoModel.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/InterstitialViewController.h"
#include "platform/foundation/FileManager.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/FetchOptions.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/views/Label.h"
#include "tests/editors/ArtCartoonTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"

#include <numeric>

namespace {

using artcartoontest::ArtCartoonFixture;

struct ArtCartoonVCTest : ArtCartoonFixture {
    // Index 0 is SAVE, 1 is add-frame and 2 is Mix, as the title-and-buttons test checks; at()
    // throws on an index past the end instead of reading beyond it.
    std::shared_ptr<ui::BarButtonItem> rightItem(const ArtCartoonVC& editor, std::size_t index) {
        return editor.navigationItem()->rightBarButtonItems().at(index);
    }
    // Lets the alert on top finish coming in, then answers OK and lets it go.
    bool dismissAlert() {
        clock.advance(ui::defaultTransitionDuration);
        // False when no OK action is on screen; the second advance runs either way, so the clock
        // moves the same in both cases.
        const bool chosen = driver.chooseAction("OK");
        clock.advance(ui::defaultTransitionDuration);
        return chosen;
    }
    // Null when the top controller is of another type, so a wait can poll it until the push lands.
    template <typename Screen> std::shared_ptr<Screen> topScreen() {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
};

TEST_F(ArtCartoonVCTest, TheFirstStyleRunsWhenTheScreenAppears) {
    // The first style's model is cached before the editor opens.
    cacheModel(NSTDemoModel::artFilter1);
    const auto picture = artcartoontest::photo(600, 400);
    auto editor = openEditor(picture);

    EXPECT_EQ(editor->imageOriginal, picture);
    // 600×400 is scaled by 390 / 600 = 0.65 to 390×260 for display, while imageOriginal keeps the
    // full photo.
    EXPECT_EQ(editor->imageSeleted->size(), (graphics::Size{390, 260}));
    // The run starts as the screen appears: the HUD is up and the editor's buttons stay off until
    // it ends.
    EXPECT_TRUE(components::ProgressHUD::isVisible());
    EXPECT_FALSE(buttonsEnabled(*editor));
    EXPECT_TRUE(rightItem(*editor, 1)->isEnabled()) << "add-frame stays usable during a run";

    ASSERT_TRUE(waitForRun(*editor));
    ASSERT_NE(editor->imageAddedFilter, nullptr);
    EXPECT_EQ(editor->selectedNSTModel(), NSTDemoModel::artFilter1);
    // The style is applied to the full 600×400 photo, not to the 390×260 copy on show.
    EXPECT_EQ(editor->imageAddedFilter->pixelSize(), (graphics::Size{600, 400}));
    EXPECT_EQ(editor->editImageView.lock()->image(), editor->imageAddedFilter);
    // With no preset chosen yet, the adjusted picture is the styled picture itself, the same
    // object.
    EXPECT_EQ(editor->imageAddedAdjustment, editor->imageAddedFilter);
    EXPECT_TRUE(buttonsEnabled(*editor));
    EXPECT_EQ(alert(), nullptr);
    // printed() matches this prefix of the run's timing line.
    EXPECT_TRUE(printed("Time elapsed for NST process: "));

    // Coming back from another screen after a success runs nothing again.
    const auto styled = editor->imageAddedFilter;
    // A push and pop without animation make the editor disappear and appear again; settle() then
    // runs what is left on the main queue.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation->popViewController(false);
    settle();
    EXPECT_FALSE(components::ProgressHUD::isVisible());
    EXPECT_EQ(editor->imageAddedFilter, styled);
}

TEST_F(ArtCartoonVCTest, TheTitleAndTheButtonsAreTheEditorsOwn) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    const auto& item = editor->navigationItem();
    ASSERT_NE(item->titleView(), nullptr);
    // The title view holds the label as its first subview.
    auto label = std::dynamic_pointer_cast<ui::Label>(item->titleView()->subviews().at(0));
    ASSERT_NE(label, nullptr);
    // The leading space is part of the expected text.
    EXPECT_EQ(label->text(), " Cartoon Effects");
    EXPECT_EQ(label->numberOfLines(), 2);
    ASSERT_EQ(item->rightBarButtonItems().size(), 3u);
    const auto save = std::dynamic_pointer_cast<ui::Button>(rightItem(*editor, 0)->customView());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->title(), "SAVE");
    EXPECT_EQ(rightItem(*editor, 1)->customView()->accessibilityIdentifier(),
              "ArtCartoonVC.addFrame");
    EXPECT_EQ(rightItem(*editor, 2)->customView()->accessibilityIdentifier(), "ArtCartoonVC.mix");
    // A photo smaller than the screen is shown as it is.
    EXPECT_EQ(editor->imageSeleted, editor->imageOriginal);
    // Waits for the run that appearing started, so it ends inside the test.
    EXPECT_TRUE(waitForRun(*editor));
}

TEST_F(ArtCartoonVCTest, EveryTapRunsItsStyleAndMovesTheBorder) {
    auto editor = openEditor(artcartoontest::photo(500, 700));
    ASSERT_TRUE(waitForRun(*editor));
    // 700 is the longer side, so 700 becomes 390 and 500 becomes 500 × 390 / 700 ≈ 278.6; the
    // expected width is written as that same fraction.
    EXPECT_EQ(editor->imageSeleted->size(), (graphics::Size{500 * 390.0 / 700, 390}));

    // Every other style in strip order (each downloaded from the bucket folder on its
    // first run), then the selected one again (now answered from Documents).
    std::vector<int> items(NSTDemoModel::caseCount - 1);
    // Items 1 to caseCount − 1, item 0 having run on appearance; the last one is pushed again, so
    // with a caseCount of 5 the list would be 1, 2, 3, 4, 4.
    std::iota(items.begin(), items.end(), 1);
    items.push_back(items.back());
    for (const int item : items) {
        const auto before = editor->imageAddedFilter;
        // Counting finished runs lets the wait below tell this tap's run from the one that already
        // ended, which waitForRun alone could take for done.
        const int runsBefore = runsFinished();
        ASSERT_TRUE(tapStyle(*editor, item)) << item;
        ASSERT_TRUE(waitUntil([&] { return runsFinished() == runsBefore + 1; })) << item;
        ASSERT_TRUE(waitForRun(*editor)) << item;
        // The strip lists styles in allCases order, so item i is allCases()[i].
        const auto style = NSTDemoModel::allCases()[static_cast<std::size_t>(item)];
        EXPECT_EQ(editor->selectedNSTModel(), style);
        EXPECT_NE(editor->imageAddedFilter, before) << style.rawValue();
        // Each style comes back at the photo's full 500×700, not at the scaled display size.
        EXPECT_EQ(editor->imageAddedFilter->pixelSize(), (graphics::Size{500, 700}));
        EXPECT_EQ(alert(), nullptr) << style.rawValue();
        // indexRowSelected records the tapped item, in section 0.
        EXPECT_EQ(editor->indexRowSelected, (ui::IndexPath{0, item}));

        // Only the cells on screen are checked.
        for (const auto& cell : strip(*editor)->visibleCells()) {
            const auto& artCell = dynamic_cast<ArtCartoonCell&>(*cell);
            const bool selected = artCell.indexPath == ui::IndexPath{0, item};
            // Only the selected cell has a border of 2; every other visible cell has 0.
            EXPECT_EQ(artCell.imageView.lock()->layer().borderWidth(), selected ? 2 : 0)
                << "cell " << artCell.indexPath->item << " after tapping " << item;
        }
    }
}

TEST_F(ArtCartoonVCTest, ACellTakesTheSelectionFromTheNotificationOnly) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    // Lays out the strip so that cellForItem finds the item 2 cell.
    window->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ArtCartoonCell>(strip(*editor)->cellForItem({0, 2}));
    ASSERT_NE(cell, nullptr);
    auto& centre = foundation::NotificationCenter::defaultCenter();
    // A matching index path borders this cell.
    centre.post(DidSelectArtCartoonFilter, std::make_shared<ui::IndexPath>(ui::IndexPath{0, 2}));
    EXPECT_EQ(cell->imageView.lock()->layer().borderWidth(), 2);
    // A payload of another type is ignored: the border stays at 2 instead of being cleared.
    centre.post(DidSelectArtCartoonFilter, std::make_shared<std::string>("not an index path"));
    EXPECT_EQ(cell->imageView.lock()->layer().borderWidth(), 2);
    // Any other index path clears the border, so each cell decides from the posted path alone.
    centre.post(DidSelectArtCartoonFilter, std::make_shared<ui::IndexPath>(ui::IndexPath{0, 3}));
    EXPECT_EQ(cell->imageView.lock()->layer().borderWidth(), 0);
}

// --- Failures ---

struct FailedRun {
    // name labels the case in test output and in the generated test name.
    const char* name;
    // Sets up the failure, answers whatever must live through the run.
    std::function<std::shared_ptr<void>(ArtCartoonVCTest&)> arrange;
    // title and message are the expected texts of the alert.
    const char* title;
    const char* message;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const FailedRun& run, std::ostream* os) {
    *os << run.name;
}

// Each parameter gets its own fixture and a fresh set-up.
struct ArtCartoonFailure : ArtCartoonVCTest, ::testing::WithParamInterface<FailedRun> {};

TEST_P(ArtCartoonFailure, EndsWithItsAlertAndFreesTheScreen) {
    // keep holds what arrange returns until the test ends, so servers, folders and switches
    // outlive the run; destroying it undoes them.
    const auto keep = GetParam().arrange(*this);
    auto editor = openEditor(artcartoontest::photo(300, 200));
    EXPECT_TRUE(components::ProgressHUD::isVisible());
    // Only the time-out waits for the clock: five quiet seconds after the download began.
    if (!waitUntil([&] { return alert() != nullptr; }, 3)) {
        clock.advance(FirebaseStorageManager::inactivityTimeOut);
        // Even after the jump the alert can take real time; the 30 seconds only catch a hang.
        ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }, 30));
    }
    EXPECT_EQ(alert()->alertTitle(), GetParam().title);
    EXPECT_EQ(alert()->message(), GetParam().message);
    // The failure frees the screen: the HUD is gone, the buttons are back, there is no styled
    // picture and the plain photo is on show.
    EXPECT_FALSE(components::ProgressHUD::isVisible());
    EXPECT_TRUE(buttonsEnabled(*editor));
    EXPECT_EQ(editor->imageAddedFilter, nullptr);
    EXPECT_EQ(editor->editImageView.lock()->image(), editor->imageSeleted);
}

std::shared_ptr<void> emptyBucket(ArtCartoonVCTest&) {
    // A fresh home supplies a folder with one empty subfolder; a bucket at its file URL has no
    // model to download.
    auto folder = std::make_shared<foundation::testing::ScopedHome>();
    std::filesystem::create_directories(folder->folder() / "empty");
    auto bucket = std::make_shared<artcartoontest::ScopedBucket>(
        foundation::Url::fileURL(folder->folder() / "empty").absoluteString());
    // The pair keeps both alive; its second member, the bucket, is destroyed before the folder it
    // points into.
    return std::make_shared<std::pair<decltype(folder), decltype(bucket)>>(folder, bucket);
}

// A server that sends the headers and then nothing.
std::shared_ptr<void> stallingBucket(ArtCartoonVCTest&) {
    // The server answers only the first style's model path.
    auto server = std::make_shared<nettest::LoopbackServer>();
    server->server.Get("/bucket/ArtFilter1.mlmodel",
                       [raw = server.get()](const httplib::Request&, httplib::Response& r) {
                           // Declaring 4096 bytes sends the headers; the provider then blocks in
                           // waitForRelease, and returning false afterwards ends the response
                           // without a byte of the body.
                           r.set_content_provider(4096, "application/octet-stream",
                                                  [raw](size_t, size_t, httplib::DataSink&) {
                                                      raw->waitForRelease();
                                                      return false;
                                                  });
                       });
    server->start();
    // With the bucket at the server's /bucket, the editor asks for /bucket/ArtFilter1.mlmodel, the
    // route set up above.
    auto bucket = std::make_shared<artcartoontest::ScopedBucket>(server->url("/bucket"));
    return std::make_shared<std::pair<decltype(server), decltype(bucket)>>(server, bucket);
}

std::shared_ptr<void> noConnection(ArtCartoonVCTest&) {
    // The monitor is told to answer no connection, with connection type none.
    net::NetworkMonitor::setAnswerForTesting(
        net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::none});
    // Nothing here needs to stay alive.
    return nullptr;
}

std::shared_ptr<void> brokenModel(ArtCartoonVCTest& test) {
    // A file under the first model's name in Documents, holding text that is not a model.
    test.writeDocument("ArtFilter1.mlmodel", "<html>not a model</html>");
    return nullptr;
}

// Documents that cannot be found: the store answers without a file and without a
// failure status, which must still end the run.
std::shared_ptr<void> documentsFailure(ArtCartoonVCTest&) {
    foundation::FileManager::defaultManager().simulateDocumentsFailure(true);
    // A null pointer with a deleter: shared_ptr still calls the deleter when keep is destroyed,
    // which turns the simulated failure off again.
    return std::shared_ptr<void>(nullptr, [](void*) {
        foundation::FileManager::defaultManager().simulateDocumentsFailure(false);
    });
}

// Test names come from each case's name; two cases share the download alert and two share the
// generation alert.
INSTANTIATE_TEST_SUITE_P(
    Store, ArtCartoonFailure,
    ::testing::Values(
        FailedRun{"DownloadFailed", emptyBucket, "Download Error", "Failed to Download Filter"},
        FailedRun{"DownloadTimeOut", stallingBucket, "Download Error", "Failed to Download Filter"},
        FailedRun{"NoInternetConnection", noConnection, "Network Error",
                  "Failed to Connect with the Internet"},
        FailedRun{"BrokenModel", brokenModel, "Implement Error",
                  "Failed to Generate Filtered Image"},
        FailedRun{"AnswerWithoutFileOrFailure", documentsFailure, "Implement Error",
                  "Failed to Generate Filtered Image"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtCartoonVCTest, AFailedRunKeepsThePreviousStyle) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    const auto styled = editor->imageAddedFilter;
    // Swaps the model behind strip item 1 for a truncated file, so that style fails to load.
    writeDocument("ArtFilter2.mlmodel", "truncated");
    ASSERT_TRUE(tapStyle(*editor, 1));
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), "Implement Error");
    // The failed run leaves the earlier styled picture both stored and on show.
    EXPECT_EQ(editor->imageAddedFilter, styled);
    EXPECT_EQ(editor->editImageView.lock()->image(), styled);
    // The load failure is logged under this prefix.
    EXPECT_TRUE(printed("** createCorrespondingModelProvider: "));
}

TEST_F(ArtCartoonVCTest, WithoutAPhotoEveryRunEndsWithTheGenerationAlert) {
    // Without a photo the appearance run fails at once.
    auto editor = openEditor(nullptr);
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), "Implement Error");
    EXPECT_TRUE(buttonsEnabled(*editor));
    // OK dismisses the first alert so that the check below sees the next run's alert and not this
    // one.
    ASSERT_TRUE(dismissAlert());
    // Style 3 fails the same way, so the failure does not depend on the style.
    ASSERT_TRUE(tapStyle(*editor, 3));
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->message(), "Failed to Generate Filtered Image");
}

// --- Presets, blend, long press ---

struct Preset {
    // name labels the case, tag goes on the sender button, and saturation is the value the editor
    // should set.
    const char* name;
    int tag;
    float saturation;
};

void PrintTo(const Preset& preset, std::ostream* os) {
    *os << preset.name;
}

struct ArtCartoonPreset : ArtCartoonVCTest, ::testing::WithParamInterface<Preset> {};

TEST_P(ArtCartoonPreset, ShowsTheStyledPictureAtItsSaturation) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    // A bare button carrying only the tag is the sender; didChooseEffect goes by its tag.
    ui::Button sender;
    sender.setTag(GetParam().tag);
    editor->didChooseEffect(sender);
    EXPECT_EQ(editor->saturationValue, GetParam().saturation);
    const auto shown = editor->editImageView.lock()->image();
    EXPECT_EQ(shown, editor->imageAddedAdjustment);
    // At 1.0 the styled picture itself is shown, the same object; any other value yields a new
    // image.
    if (GetParam().saturation == 1.0f)
        EXPECT_EQ(shown, editor->imageAddedFilter);
    else
        EXPECT_NE(shown, editor->imageAddedFilter);
    // The adjusted picture keeps the styled picture's full pixel size.
    EXPECT_EQ(shown->pixelSize(), editor->imageAddedFilter->pixelSize());
}

// Tag 7 checks that an unknown tag gets 2.0, the same as Overlay.
INSTANTIATE_TEST_SUITE_P(Tags, ArtCartoonPreset,
                         ::testing::Values(Preset{"Clear", 0, 1.0f}, Preset{"Screen", 1, 1.5f},
                                           Preset{"Overlay", 2, 2.0f},
                                           Preset{"AnyOtherTag", 7, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtCartoonVCTest, TheBlendActsWhenTheFingerLifts) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    const auto styled = editor->imageAddedFilter;
    // The editor holds the slider weakly; lock() gives a strong pointer for the drag.
    auto slider = editor->blendSlider.lock();
    // The drag ends with the finger lifted; settle() then runs what the main queue holds.
    ASSERT_TRUE(driver.dragSlider(*slider, 0.0));
    settle();
    EXPECT_FLOAT_EQ(editor->blendValue, 0.0f);
    // Mix 0 is the photo alone.
    const auto shown = editor->editImageView.lock()->image();
    ASSERT_NE(shown, styled);
    // Pixel (150, 100) with 4 bytes a pixel lies 600 bytes into row 100; the first three channels
    // are compared within 1.
    const auto* photoPixel = editor->imageOriginal->bitmap()->row(100) + 4 * 150;
    const auto* shownPixel = shown->bitmap()->row(100) + 4 * 150;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shownPixel[c], photoPixel[c], 1);

    // Back at 1.0 the blend still runs and shows the styled picture.
    ASSERT_TRUE(driver.dragSlider(*slider, 1.0));
    settle();
    EXPECT_FLOAT_EQ(editor->blendValue, 1.0f);
    // A new image replaces the one shown at mix 0.
    EXPECT_NE(editor->editImageView.lock()->image(), shown);
}

TEST_F(ArtCartoonVCTest, ALongPressShowsThePhotoUntilReleased) {
    auto editor = openEditor(artcartoontest::photo(800, 600));
    ASSERT_TRUE(waitForRun(*editor));
    auto picture = editor->editImageView.lock();
    bool photoWhilePressed = false;
    // An extra action on the first gesture recognizer records, as the press begins, whether the
    // view then shows the selected photo.
    picture->gestureRecognizers().front()->addAction([&](ui::GestureRecognizer& press) {
        if (press.state() == ui::GestureState::began)
            photoWhilePressed = picture->image() == editor->imageSeleted;
    });
    ASSERT_TRUE(driver.longPress(*picture));
    EXPECT_TRUE(photoWhilePressed);
    // After release the adjusted styled picture is shown again.
    EXPECT_EQ(picture->image(), editor->imageAddedAdjustment);
}

// --- Save, Mix, add-frame, Back ---

TEST_F(ArtCartoonVCTest, SaveWaitsForAPauseAndSavesOnceAtFullSize) {
    // 1200×900 is bigger than the display, so the saved asset's size shows whether the full photo
    // was used.
    auto editor = openEditor(artcartoontest::photo(1200, 900));
    ASSERT_TRUE(waitForRun(*editor));
    auto save = rightItem(*editor, 0);
    // Three taps 0.2 seconds apart: no save starts between them.
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(driver.tapBarButtonItem(*save));
        clock.advance(0.2);
    }
    EXPECT_FALSE(components::ProgressHUD::isVisible()) << "still waiting for the pause";
    // The HUD shows 0.25 seconds after the last tap but not at 0.2, so the pause lies above 0.2
    // and at most 0.25 seconds.
    clock.advance(0.05);
    EXPECT_TRUE(components::ProgressHUD::isVisible());
    EXPECT_FALSE(buttonsEnabled(*editor));
    // The display picture is read now to compare with the result screen.
    const auto shown = editor->editImageView.lock()->image();

    ASSERT_TRUE(waitUntil([&] { return topScreen<ResultImageVC>() != nullptr; }));
    // Lets the push transition finish.
    clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(topScreen<ResultImageVC>()->imageResult, shown)
        << "the result screen shows the display picture";
    EXPECT_TRUE(buttonsEnabled(*editor));

    // One asset despite three taps, at 1200×900: the save used the full-size picture, not the one
    // on show.
    const auto assets = photos::PhotoLibrary::shared()->fetchAssets();
    ASSERT_EQ(assets.count(), 1u);
    EXPECT_EQ(assets.objectAtIndex(0).pixelWidth(), 1200);
    EXPECT_EQ(assets.objectAtIndex(0).pixelHeight(), 900);
    // The debouncer is cleared once the save has run.
    EXPECT_EQ(editor->debouncer, nullptr);
}

TEST_F(ArtCartoonVCTest, ARefusedSaveSaysSoAndStays) {
    // Library access is denied before the editor opens.
    photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::denied);
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    ASSERT_TRUE(driver.tapBarButtonItem(*rightItem(*editor, 0)));
    // 0.25 seconds passes the save pause found above.
    clock.advance(0.25);
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    // Some alert shows first and is answered OK; only then is the Save Failed alert awaited.
    ASSERT_TRUE(dismissAlert());
    ASSERT_TRUE(
        waitUntil([&] { return alert() != nullptr && alert()->alertTitle() == "Save Failed"; }));
    EXPECT_EQ(alert()->message(), "Failed to save image!");
    // The editor stays on top: no result screen is pushed.
    EXPECT_EQ(navigation->topViewController(), editor);
    EXPECT_TRUE(buttonsEnabled(*editor));
}

TEST_F(ArtCartoonVCTest, ASaveTappedJustBeforeLeavingIsDropped) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    ASSERT_TRUE(driver.tapBarButtonItem(*rightItem(*editor, 0)));
    // The editor is left right after the tap, before the pause ends.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    // One second is well past the pause, yet no save starts and the debouncer is cleared.
    clock.advance(1);
    EXPECT_FALSE(components::ProgressHUD::isVisible());
    EXPECT_EQ(editor->debouncer, nullptr);
}

TEST_F(ArtCartoonVCTest, AddFrameOpensTheFrameScreenWithTheFullSizePicture) {
    auto editor = openEditor(artcartoontest::photo(1000, 800));
    ASSERT_TRUE(waitForRun(*editor));
    // Item 1's view is tapped directly rather than through tapBarButtonItem.
    ASSERT_TRUE(driver.tap(*rightItem(*editor, 1)->view()));
    auto frames = topScreen<PictureFrameVC>();
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(frames->imageSeleted, nullptr);
    // The frame screen gets the styled picture at the photo's 1000×800, not at the scaled display
    // size.
    EXPECT_EQ(frames->imageSeleted->pixelSize(), (graphics::Size{1000, 800}));
    // Lets the push transition end before teardown.
    clock.advance(ui::defaultTransitionDuration);
}

TEST_F(ArtCartoonVCTest, MixOpensTheSketchEditorWithTheFullSizePicture) {
    auto editor = openEditor(artcartoontest::photo(1000, 800));
    ASSERT_TRUE(waitForRun(*editor));
    // Item 2 is Mix.
    ASSERT_TRUE(driver.tap(*rightItem(*editor, 2)->view()));
    auto sketch = topScreen<FilterImageVC>();
    ASSERT_NE(sketch, nullptr);
    ASSERT_NE(sketch->imageSeleted, nullptr);
    EXPECT_EQ(sketch->imageSeleted->pixelSize(), (graphics::Size{1000, 800}));
    clock.advance(ui::defaultTransitionDuration);
    // The sketch editor prepares its photo in the background; let it finish.
    waitUntil([] { return false; }, 1);
}

TEST_F(ArtCartoonVCTest, BackLeavesThroughTheInterstitial) {
    // Ads are on; settle() runs what the main queue holds after the switch.
    AdmodConfiguration::shared().setAllowShowAds(true);
    settle();
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    ASSERT_TRUE(driver.tapBarButtonItem(*editor->navigationItem()->leftBarButtonItem()));
    // Right after the tap, the loading popup is on the editor's view, found by its tag.
    EXPECT_NE(editor->view()->viewWithTag(AdsInterstitial::LOADING_ADS_POPUP_TAG), nullptr);
    // One second plus a transition brings the interstitial up over the navigation controller.
    clock.advance(1.0 + ui::defaultTransitionDuration);
    ASSERT_NE(std::dynamic_pointer_cast<adsdk::InterstitialViewController>(
                  navigation->presentedViewController()),
              nullptr);
    EXPECT_EQ(navigation->topViewController(), editor) << "the editor leaves when the ad closes";
    // The close button is tapped only after the ad's countdown has run out.
    clock.advance(adsdk::InterstitialAd::closeCountdownSeconds);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close")));
    // Two transitions: the ad's dismissal, then the pop back to home.
    clock.advance(ui::defaultTransitionDuration * 2);
    EXPECT_EQ(navigation->topViewController(), homeScreen);
}

TEST_F(ArtCartoonVCTest, BackWithoutAdsLeavesAtOnce) {
    auto editor = openEditor(artcartoontest::photo(300, 200));
    ASSERT_TRUE(waitForRun(*editor));
    // Ads are never turned on here, so Back pops to home after one transition, with no popup.
    ASSERT_TRUE(driver.tapBarButtonItem(*editor->navigationItem()->leftBarButtonItem()));
    clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), homeScreen);
}

} // namespace
