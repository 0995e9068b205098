// Delete and Share in the paging viewer, against a photo library of the test's own.
#include "ViewerTestSupport.h"
#include "platform/components/prompts/DeletionAlertConfirmation.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/DeletionConfirmation.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace {

using albumtest::solidPicture;

// Each test gets a fresh library home holding three 40 x 30 assets saved from `pictures`; `assets`
// keeps them in the library's fetch order, and the tests index it with the same numbers as
// `pictures`.
struct ImageViewerDeleteTest : albumtest::ViewerFixture, ::testing::Test {
    foundation::testing::ScopedHome libraryHome;
    std::vector<graphics::ImagePtr> pictures{solidPicture(40, 30, 200, 0, 0),
                                             solidPicture(40, 30, 0, 200, 0),
                                             solidPicture(40, 30, 0, 0, 200)};
    std::vector<photos::Asset> assets;
    std::vector<std::string> postedIdentifiers;
    // Set by the observer to whether a viewer was still presented when the deletion notification
    // arrived.
    bool postedWhileViewerShown = false;
    foundation::ObserverToken token;

    // Authorization is granted before the three creation requests are made.
    ImageViewerDeleteTest() {
        photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        auto library = photos::PhotoLibrary::shared();
        for (const auto& picture : pictures) {
            EXPECT_TRUE(library->performChangesAndWait(
                [&] { photos::AssetChangeRequest::creationRequestForAsset(picture); }));
        }
        const auto all = library->fetchAssets();
        for (std::size_t i = 0; i < all.count(); ++i)
            assets.push_back(all.objectAtIndex(i));
        // Records the deleted asset's identifier from each imageDeletedAnimatedNotification that
        // carries imageDeletedAssetKey; a notification without it updates only the presented flag.
        token = foundation::NotificationCenter::defaultCenter().addObserver(
            imageDeletedAnimatedNotification, nullptr, [this](const foundation::Notification& n) {
                postedWhileViewerShown = home->presentedViewController() != nullptr;
                auto info = n.objectAs<ImageDeletedInfo>();
                if (info && info->contains(imageDeletedAssetKey))
                    postedIdentifiers.push_back(info->at(imageDeletedAssetKey).localIdentifier());
            });
    }
    // Removes the observer, whose block captures `this`, before the fixture goes away.
    ~ImageViewerDeleteTest() {
        foundation::NotificationCenter::defaultCenter().removeObserver(token);
    }

    // Passing nullopt for the assets gives the viewer pictures without assets, which is the case
    // where Delete has nothing to remove.
    void attach(int index, bool withAssets = true) {
        thumbnail->setImage(pictures[static_cast<std::size_t>(index)]);
        album::setupImageViewer(*thumbnail, withAssets ? std::optional(assets) : std::nullopt,
                                pictures, index,
                                {ImageViewerOption::theme(ImageViewerTheme::dark)});
    }
    // Taps Delete and waits for the library's answer to reach the main queue.
    void tapDelete() {
        auto shown = viewer();
        ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Delete")));
        // Success shows as the viewer starting to dismiss and failure as an alert on top; either
        // ends the wait, and 0.3 s then lets that transition finish.
        dispatch::RunLoop::main().runUntil([&] {
            return shown->isBeingDismissed() || std::dynamic_pointer_cast<ui::AlertController>(
                                                    window->topPresentedViewController());
        });
        driver.advance(0.3);
    }
};

// The swipe moves to page 1, so the deletion removes assets[1] rather than the tapped thumbnail's
// asset; the notification names it once, after the dismissal has completed.
TEST_F(ImageViewerDeleteTest, DeleteRemovesTheShownAssetThenAnnouncesItOnceClosed) {
    attach(0);
    open();
    driver.swipePage(*viewer(), true);
    tapDelete();
    EXPECT_FALSE(viewer());
    EXPECT_EQ(postedIdentifiers, std::vector<std::string>{assets[1].localIdentifier()});
    EXPECT_FALSE(postedWhileViewerShown) << "posted only after the dismissal completed";
    EXPECT_EQ(photos::PhotoLibrary::shared()->fetchAssets().count(), 2u);
}

// assets[0] is removed from the library first, so the viewer's delete fails: the alert appears,
// the viewer stays on page 0, and nothing is posted.
TEST_F(ImageViewerDeleteTest, AFailedDeleteShowsTheAlertAndKeepsTheViewerOpen) {
    ASSERT_TRUE(photos::PhotoLibrary::shared()->performChangesAndWait(
        [&] { photos::AssetChangeRequest::deleteAssets({assets[0]}); }));
    attach(0);
    open();
    tapDelete();
    auto alert =
        std::dynamic_pointer_cast<ui::AlertController>(window->topPresentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Delete Image");
    EXPECT_EQ(alert->message(), "Failed to delete image!");
    EXPECT_TRUE(viewer());
    EXPECT_EQ(page()->index, 0);
    EXPECT_TRUE(postedIdentifiers.empty());
}

// The library asks before it deletes, in the window, as the program installs it.
struct ImageViewerConfirmedDeleteTest : ImageViewerDeleteTest {
    // Installs a global confirmation that asks in an alert naming "Velmora", wrapping a scripted
    // confirmation; the destructor clears it so later tests delete without asking.
    ImageViewerConfirmedDeleteTest() {
        photos::setDeletionConfirmation(std::make_shared<components::DeletionAlertConfirmation>(
            "Velmora", std::make_shared<photos::ScriptedDeletionConfirmation>(false)));
    }
    ~ImageViewerConfirmedDeleteTest() override { photos::setDeletionConfirmation(nullptr); }

    std::shared_ptr<ui::AlertController> topAlert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(window->topPresentedViewController());
    }
    // Taps Delete on the second photo and answers the confirmation with `choice`.
    void deleteAnswering(const char* choice) {
        attach(1);
        open();
        auto shown = viewer();
        ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Delete")));
        // The confirmation arrives asynchronously, so the test waits for an alert, then for its
        // appearance to finish before reading it.
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return topAlert() != nullptr; }));
        driver.advance(0.3);
        EXPECT_EQ(topAlert()->alertTitle(), "Allow Velmora to delete 1 photo?");
        EXPECT_EQ(photos::PhotoLibrary::shared()->fetchAssets().count(), 3u)
            << "nothing is deleted before the answer";
        // Nothing is decided until this choice is made, so the library still holds all three
        // assets at this point.
        ASSERT_TRUE(driver.chooseAction(choice));
        // The choice is handed on once the alert has gone.
        driver.advance(0.3);
        // The library's answer then reaches the viewer either as a dismissal (deleted) or as its
        // "Delete Image" failure alert (refused).
        dispatch::RunLoop::main().runUntil([&] {
            return shown->isBeingDismissed() ||
                   (topAlert() && topAlert()->alertTitle() == "Delete Image");
        });
        driver.advance(0.3);
    }
};

// A confirmed delete also removes the asset's original file from disk.
TEST_F(ImageViewerConfirmedDeleteTest, DeleteConfirmedRemovesThePhoto) {
    deleteAnswering("Delete");
    EXPECT_FALSE(viewer());
    EXPECT_EQ(postedIdentifiers, std::vector<std::string>{assets[1].localIdentifier()});
    EXPECT_EQ(photos::PhotoLibrary::shared()->fetchAssets().count(), 2u);
    EXPECT_FALSE(std::filesystem::exists(assets[1].originalFile()));
}

// A cancelled confirmation counts as a failed delete for the viewer, which shows its failure alert
// and leaves both the asset and its file in place.
TEST_F(ImageViewerConfirmedDeleteTest, CancelKeepsThePhotoAndTheViewerReportsTheFailedDelete) {
    deleteAnswering("Cancel");
    EXPECT_TRUE(viewer());
    EXPECT_TRUE(postedIdentifiers.empty());
    EXPECT_EQ(photos::PhotoLibrary::shared()->fetchAssets().count(), 3u);
    EXPECT_TRUE(std::filesystem::exists(assets[1].originalFile()));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "Failed to delete image!");
}

// Without assets, tapping Delete neither closes the viewer nor removes anything from the library.
TEST_F(ImageViewerDeleteTest, DeleteWithoutAssetsDoesNothing) {
    attach(0, false);
    open();
    driver.tap(*driver.viewWithAccessibilityIdentifier("Delete"));
    driver.advance(1);
    EXPECT_TRUE(viewer());
    EXPECT_EQ(photos::PhotoLibrary::shared()->fetchAssets().count(), 3u);
}

// After swiping to page 1, the sheet offers exactly one item, that page's picture.
TEST_F(ImageViewerDeleteTest, ShareOffersTheShownPicture) {
    attach(0);
    open();
    driver.swipePage(*viewer(), true);
    driver.tap(*driver.viewWithAccessibilityIdentifier("Share"));
    driver.advance(0.3);
    auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(viewer()->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_EQ(std::get<graphics::ImagePtr>(sheet->activityItems()[0]), pictures[1]);
}

// Uses its own fixture with no library: the only page has a null picture, so shareCurrentImage
// presents nothing.
TEST(ImageViewerShare, APageWithoutAPictureSharesNothing) {
    albumtest::ViewerFixture f;
    f.thumbnail->setImage(solidPicture(10, 10, 0, 0, 0));
    album::setupImageViewer(*f.thumbnail, std::nullopt, {nullptr}, 0);
    f.open();
    ASSERT_TRUE(f.viewer());
    f.viewer()->shareCurrentImage();
    f.driver.advance(0.3);
    EXPECT_FALSE(f.viewer()->presentedViewController());
}

} // namespace
