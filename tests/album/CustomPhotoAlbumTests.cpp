/*
 * Exercises the shared CustomPhotoAlbum against a photo library owned by the fixture. Saving is
 * checked for creating the album, reusing it, making it again after deletion, choosing among
 * duplicate titles and handling concurrent saves. Further tests cover the authorization gate with
 * its "Request Photo Access" alert, deleting an asset, and the share sheet's excluded activities.
 * The constructor installs a scripted permission prompt and a root controller, and the destructor
 * removes both, so every alert the album presents lands on `root`. Results come back through
 * completion callbacks: tests pump the main run loop until an atomic outcome leaves -1, and
 * advance the manual clock so alerts finish presenting and dismissing.
 */
#include "album/CustomPhotoAlbum.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Console.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/PermissionPrompt.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ScopedHome.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>

namespace {

using photos::AuthorizationStatus;

// Each test gets a photo library of its own (a fresh home), a key window whose root
// controller presents the alerts, and a scripted permission prompt.
struct CustomPhotoAlbumTest : ::testing::Test, testsupport::PhoneWindowFixture {
    // Answers the permission request only when the status is notDetermined; each case sets its
    // answer with setAnswer before saving.
    std::shared_ptr<photos::ScriptedPermissionPrompt> prompt =
        std::make_shared<photos::ScriptedPermissionPrompt>();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    foundation::testing::ScopedHome home;

    // The prompt is global state and is installed before any save, because a notDetermined status
    // consults it; `root` becomes the controller the album's alerts and share sheet are presented
    // on.
    CustomPhotoAlbumTest() {
        photos::setPermissionPrompt(prompt);
        window->setRootViewController(root);
    }
    // Undoes both global settings so the next test's fixture does not inherit this test's root
    // controller or prompt.
    ~CustomPhotoAlbumTest() override {
        window->setRootViewController(nullptr);
        photos::setPermissionPrompt(nullptr);
    }

    // An 8 x 6 bitmap with no alpha; its pixels never matter, because the tests only count assets
    // and compare items.
    static graphics::ImagePtr picture() {
        auto bitmap = graphics::Bitmap::make(8, 6, graphics::AlphaInfo::noneSkipFirst);
        return graphics::Image::make(bitmap);
    }
    std::shared_ptr<photos::PhotoLibrary> library() { return photos::PhotoLibrary::shared(); }

    // Fetches every regular album titled "Velmora", the title the album is expected to create and
    // look up; the count exposes duplicates, and the fetch order decides which album is "first".
    photos::FetchResult<photos::AssetCollection> albums() {
        photos::FetchOptions options;
        options.predicate = photos::Predicate::withFormat("title = %@", {"Velmora"});
        return library()->fetchAssetCollections(photos::AssetCollectionType::album,
                                                photos::AssetCollectionSubtype::albumRegular,
                                                options);
    }

    // Saves and waits for the report, which arrives on the library's queue.
    std::optional<bool> save() {
        // -1 stands for "no report yet"; the callback stores 0 or 1 from the bool, so waiting for
        // any value of 0 or more means the report came.
        std::atomic<int> outcome{-1};
        CustomPhotoAlbum::shared().save(picture(), [&](bool saved) { outcome = saved; });
        // runUntil can return without the condition holding, so the outcome is checked again: a
        // missing report becomes nullopt, which fails `EXPECT_EQ(save(), true)` instead of hanging
        // the test.
        dispatch::RunLoop::main().runUntil([&] { return outcome >= 0; });
        if (outcome < 0)
            return std::nullopt;
        return outcome == 1;
    }

    // Creates a "Velmora" album directly through the library, bypassing CustomPhotoAlbum, to set
    // up duplicates; ASSERT_TRUE here ends only this helper, not the calling test.
    void makeAlbum() {
        ASSERT_TRUE(library()->performChangesAndWait([] {
            photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora");
        }));
    }
};

// The first save finds no album and creates one, which assetCollection() then returns; the second
// save must reuse it, leaving one album that holds two assets.
TEST_F(CustomPhotoAlbumTest, FirstSaveCreatesTheAlbumAndTheNextFindsIt) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(save(), true);
    ASSERT_EQ(albums().count(), 1u);
    EXPECT_EQ(CustomPhotoAlbum::shared().assetCollection(), albums().firstObject());
    EXPECT_EQ(save(), true);
    EXPECT_EQ(albums().count(), 1u);
    EXPECT_EQ(library()->fetchAssets(*albums().firstObject()).count(), 2u);
}

// The album is deleted behind the singleton's back; the next save must still succeed by making a
// fresh album, which the different local identifier proves.
TEST_F(CustomPhotoAlbumTest, DeletedAlbumIsMadeAgain) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(save(), true);
    const auto first = *albums().firstObject();
    ASSERT_TRUE(library()->performChangesAndWait(
        [&] { photos::AssetCollectionChangeRequest::deleteAssetCollections({first}); }));
    EXPECT_EQ(save(), true);
    ASSERT_EQ(albums().count(), 1u);
    EXPECT_NE(albums().firstObject()->localIdentifier(), first.localIdentifier());
}

// With two same-titled albums already present, the save goes into the one at index 0 of the fetch,
// and no third album is made.
TEST_F(CustomPhotoAlbumTest, SavesGoToTheFirstOfTwoAlbumsWithTheTitle) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    makeAlbum();
    makeAlbum();
    EXPECT_EQ(save(), true);
    const auto both = albums();
    ASSERT_EQ(both.count(), 2u);
    EXPECT_EQ(library()->fetchAssets(both.objectAtIndex(0)).count(), 1u);
    EXPECT_EQ(library()->fetchAssets(both.objectAtIndex(1)).count(), 0u);
}

// Four saves start before any reports back, so none of them can see an album the others made; the
// test requires that they still end with one album holding all four assets.
TEST_F(CustomPhotoAlbumTest, SavesStartedTogetherMakeOneAlbum) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    // Atomic because the callbacks may run on the library's queue while the main loop reads the
    // counters.
    std::atomic<int> reports{0}, successes{0};
    for (int i = 0; i < 4; ++i) {
        CustomPhotoAlbum::shared().save(picture(), [&](bool saved) {
            successes += saved;
            ++reports;
        });
    }
    dispatch::RunLoop::main().runUntil([&] { return reports == 4; });
    EXPECT_EQ(successes, 4);
    ASSERT_EQ(albums().count(), 1u);
    EXPECT_EQ(library()->fetchAssets(*albums().firstObject()).count(), 4u);
}

// The status is set before each save, and the scripted answer is used only for notDetermined.
// Granted cases must report true; refused ones must show the alert, and report false only after OK
// is chosen.
TEST_F(CustomPhotoAlbumTest, StatusDecidesWhetherTheSaveGoesAhead) {
    const struct {
        AuthorizationStatus status;
        AuthorizationStatus answer; // when the status is not determined
        bool granted;
    } cases[] = {
        {AuthorizationStatus::authorized, AuthorizationStatus::authorized, true},
        {AuthorizationStatus::limited, AuthorizationStatus::authorized, true},
        {AuthorizationStatus::notDetermined, AuthorizationStatus::authorized, true},
        // Limited access is access, answered now as much as known before.
        {AuthorizationStatus::notDetermined, AuthorizationStatus::limited, true},
        {AuthorizationStatus::notDetermined, AuthorizationStatus::denied, false},
        {AuthorizationStatus::denied, AuthorizationStatus::authorized, false},
        {AuthorizationStatus::restricted, AuthorizationStatus::authorized, false},
    };
    // The singleton and library persist across iterations, so later granted saves add to the same
    // album; only each outcome is checked.
    for (const auto& c : cases) {
        photos::PhotoLibrary::setAuthorizationStatus(c.status);
        prompt->setAnswer(photos::PermissionKind::photoLibrary, c.answer);
        std::atomic<int> outcome{-1};
        CustomPhotoAlbum::shared().save(picture(), [&](bool saved) { outcome = saved; });
        // Stops at whichever comes first, a report or an alert on root, because refused saves do
        // not report until the alert is answered.
        dispatch::RunLoop::main().runUntil(
            [&] { return outcome >= 0 || root->presentedViewController() != nullptr; });
        if (c.granted) {
            // A granted save may reach this point by way of a presented controller, so the test
            // waits again specifically for the report.
            dispatch::RunLoop::main().runUntil([&] { return outcome >= 0; });
            EXPECT_EQ(outcome, 1) << static_cast<int>(c.status);
        } else {
            auto alert =
                std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
            ASSERT_NE(alert, nullptr) << static_cast<int>(c.status);
            EXPECT_EQ(alert->alertTitle(), "Request Photo Access");
            // One transition duration lets the alert finish appearing before OK is tapped; the
            // second lets the dismissal end, after which the report is 0 and root has nothing
            // presented for the next case.
            clock.advance(ui::defaultTransitionDuration);
            alert->chooseAction("OK");
            clock.advance(ui::defaultTransitionDuration);
            EXPECT_EQ(outcome, 0);
        }
    }
}

// For a denied status, the report must come on OK and before the settings URL opens:
// `openedAtReport` captures the opened-URL count at report time, which must still equal the count
// from before.
TEST_F(CustomPhotoAlbumTest, RefusedSaveReportsOnOKBeforeSettingsOpen) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::denied);
    auto& application = ui::Application::shared();
    const auto openedBefore = application.openedURLs().size();
    std::optional<std::size_t> openedAtReport;
    CustomPhotoAlbum::shared().save(picture(), [&](bool saved) {
        EXPECT_FALSE(saved);
        openedAtReport = application.openedURLs().size();
    });
    dispatch::RunLoop::main().runUntil([&] { return root->presentedViewController() != nullptr; });
    clock.advance(ui::defaultTransitionDuration);
    // The alert is fully shown, but the save has not reported yet.
    EXPECT_FALSE(openedAtReport);

    auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "To save your image, please allow photo access!");
    alert->chooseAction("OK");
    clock.advance(ui::defaultTransitionDuration);
    ASSERT_EQ(openedAtReport, openedBefore);
    ASSERT_EQ(application.openedURLs().size(), openedBefore + 1);
    EXPECT_EQ(application.openedURLs().back().absoluteString(),
              ui::Application::openSettingsURLString);
    // A refused save adds no asset to the library.
    EXPECT_EQ(library()->fetchAssets().count(), 0u);
}

// Without a root controller the refusal alert has nowhere to appear, and the completion is never
// called, not even after five seconds on the clock.
TEST_F(CustomPhotoAlbumTest, RefusedSaveWithoutAnAlertNeverReports) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::denied);
    window->setRootViewController(nullptr);
    bool reported = false;
    CustomPhotoAlbum::shared().save(picture(), [&](bool) { reported = true; });
    dispatch::RunLoop::main().runUntilIdle();
    clock.advance(5);
    EXPECT_FALSE(reported);
}

// The first deletion succeeds silently. The second targets the same, now-deleted asset, reports
// false and logs a line starting with the error prefix; `rfind(prefix, 0) == 0` is a starts-with
// check.
TEST_F(CustomPhotoAlbumTest, DeleteReportsTheChangeAndExplainsAFailure) {
    photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(save(), true);
    const auto asset = *library()->fetchAssets().firstObject();

    // The order matters: the false case depends on the true case having already removed the asset.
    for (const bool expected : {true, false}) {
        foundation::ConsoleCapture console;
        std::atomic<int> outcome{-1};
        CustomPhotoAlbum::shared().deleteAsset(asset, [&](bool deleted) { outcome = deleted; });
        dispatch::RunLoop::main().runUntil([&] { return outcome >= 0; });
        EXPECT_EQ(outcome, expected);
        const auto lines = console.lines();
        if (expected) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().rfind("Delete asset failed, error detail: ", 0), 0u);
        }
    }
    EXPECT_EQ(library()->fetchAssets().count(), 0u);
}

// The sheet is checked without running the loop, so shareImages presents it on root at once. Two
// images give two items, and none of the offered activities may be one of the seven excluded
// types.
TEST_F(CustomPhotoAlbumTest, ShareSheetNeverOffersTheExcludedActivities) {
    CustomPhotoAlbum::shared().shareImages({picture(), picture()}, root);
    auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(root->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->activityItems().size(), 2u);
    for (const auto& activity : sheet->availableActivities()) {
        for (const auto& excluded :
             {ui::activityType::airDrop, ui::activityType::postToFacebook, ui::activityType::mail,
              ui::activityType::message, ui::activityType::markupAsPDF,
              ui::activityType::saveToCameraRoll, ui::activityType::postToFlickr})
            EXPECT_NE(activity->activityType(), excluded);
    }
    // Guards against passing the exclusion loop vacuously on an empty list.
    EXPECT_FALSE(sheet->availableActivities().empty());
    // Lets the presentation end: a transition cut off by the end of the clock keeps
    // its views and animations alive for good.
    clock.advance(1);
}

} // namespace
