// The album grid against a photo library of the test's own and a scripted ad
// network: order, missing pictures, deletes from the viewer, banner and back.
#include "ads/AdsBanner.h"
#include "album/AlbumImageCell.h"
#include "album/AlbumScenes.h"
#include "album/AlbumVC.h"
#include "album/ImageCarouselViewController.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/DecodedBitmapCache.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/pictures/MalformedPictures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Builds a w by h picture of one colour, 80 by 60 unless asked, writing each pixel's four bytes as
// blue, green, red, then opaque alpha; middleColour reads them back in the same order.
graphics::ImagePtr solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w = 80, int h = 60) {
    auto bitmap = graphics::Bitmap::make(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each pixel takes four bytes from the start of its row, so x = 10 begins at byte 40.
            std::uint8_t* p = bitmap->row(y) + x * 4;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    return graphics::Image::make(bitmap);
}

// The colour at the middle of a picture, as red, green, blue.
std::array<int, 3> middleColour(const graphics::Image& image) {
    // The bitmap is held in a local so that the reference taken on the next line stays valid while
    // the pixel is read. For an 80 by 60 picture this reads row 30 at byte 40 * 4 = 160.
    const auto pixels = image.bitmap();
    const auto& bitmap = *pixels;
    const std::uint8_t* p = bitmap.row(bitmap.height() / 2) + bitmap.width() / 2 * 4;
    return {p[2], p[1], p[0]};
}

// One photo for fillAlbum: `day` becomes its creation date as that many days after a default Date,
// and nullopt leaves it undated.
struct Photo {
    std::optional<int> day;
    graphics::ImagePtr picture;
};

// Puts a navigation stack rooted at `screen` in the fixture's window, with ads on. The tests read
// assets[i] and photoPictures[i] as the asset and picture of the i-th photo given to fillAlbum.
struct AlbumTest : adstest::AdsFixture {
    std::shared_ptr<ui::NavigationController> navigation;
    ui::Driver driver{window};
    std::vector<photos::Asset> assets;
    std::vector<graphics::ImagePtr> photoPictures;

    // Registers the "Album" storyboard so that instantiate can find AlbumVC, and replaces the
    // window's root (set to `screen` by AdsFixture) with a stack whose root is `screen`. launch
    // then loads the first interstitial before any test body runs.
    AlbumTest() {
        photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        ui::Storyboard::registerStoryboard("Album", "AlbumVC", album::albumScenes());
        navigation = ui::NavigationController::withRoot(screen);
        window->setRootViewController(navigation);
        launch();
    }
    // This runs before AdsFixture's destructor, so the album is popped and its banner let go
    // before the base class clears the shared ads state.
    ~AlbumTest() override {
        // The banner holds its screen; a screen leaving its stack lets the banner go.
        navigation->popToRootViewController(false);
        settle();
    }

    // Makes the album "Velmora" holding the photos in this order.
    void fillAlbum(const std::vector<Photo>& photos) {
        // Everything is created in one waited change block: the "Velmora" album, one asset per
        // photo, and the placeholders that give each asset's local identifier before the asset
        // exists. A failed ASSERT only returns from this function, so assets stays as it was.
        auto library = photos::PhotoLibrary::shared();
        std::vector<std::string> identifiers;
        ASSERT_TRUE(library->performChangesAndWait([&] {
            auto album =
                photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora");
            std::vector<photos::ObjectPlaceholder> added;
            for (const Photo& photo : photos) {
                auto request = photos::AssetChangeRequest::creationRequestForAsset(photo.picture);
                // Undated photos get an explicit nullopt rather than whatever date a creation
                // request would otherwise default to.
                if (photo.day)
                    request->setCreationDate(photos::Date{} + std::chrono::days(*photo.day));
                else
                    request->setCreationDate(std::nullopt);
                added.push_back(*request->placeholderForCreatedAsset());
                identifiers.push_back(added.back().localIdentifier());
            }
            album->addAssets(added);
        }));
        // Cleared so that assets and photoPictures describe only the album made by this call.
        assets.clear();
        photoPictures.clear();
        for (const Photo& photo : photos)
            photoPictures.push_back(photo.picture);
        // The assets are fetched back by the identifiers that the placeholders gave out.
        const auto found = library->fetchAssetsWithLocalIdentifiers(identifiers);
        for (std::size_t i = 0; i < found.count(); ++i)
            assets.push_back(found.objectAtIndex(i));
    }

    // Pushes the album with animation, lets 0.3 s of manual time pass for the push, then turns the
    // main loop until `expected` pictures are listed or `timeout` runs out. With expected 0 the
    // condition holds at once. The final advance(0) and layout run whatever those turns queued.
    std::shared_ptr<AlbumVC> openAlbum(std::size_t expected, double timeout = 10) {
        auto album = ui::Storyboard::named("Album")->instantiate<AlbumVC>("AlbumVC");
        navigation->pushViewController(album, true);
        clock.advance(0.3);
        dispatch::RunLoop::main().runUntil([&] { return album->listImage.size() >= expected; },
                                           timeout);
        clock.advance(0);
        window->layoutIfNeeded();
        return album;
    }
    // Null when nothing is presented over the stack, or when what is presented is not the image
    // viewer.
    std::shared_ptr<ImageCarouselViewController> viewer() const {
        return std::dynamic_pointer_cast<ImageCarouselViewController>(
            navigation->presentedViewController());
    }
    // The local identifiers in the grid's own order, for comparing with idsOf.
    std::vector<std::string> shownIdentifiers(const AlbumVC& album) const {
        std::vector<std::string> ids;
        for (const auto& asset : album.listAsset)
            ids.push_back(asset.localIdentifier());
        return ids;
    }
    // Turns positions in `assets` into identifiers. For example, {2, 0} gives the third photo's
    // identifier, then the first photo's.
    std::vector<std::string> idsOf(const std::vector<int>& order) const {
        std::vector<std::string> ids;
        for (int i : order)
            ids.push_back(assets[static_cast<std::size_t>(i)].localIdentifier());
        return ids;
    }
    // Lays out first so that the cell exists. The result is null when the item has no visible
    // AlbumImageCell or the cell's image view is gone.
    std::shared_ptr<ui::ImageView> thumbnail(const AlbumVC& album, int item) const {
        window->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<AlbumImageCell>(
            album.collectionView.lock()->cellForItem({0, item}));
        return cell ? cell->imageView.lock() : nullptr;
    }
    // Posts the deletion notification carrying `asset` under imageDeletedAssetKey, without going
    // through the viewer.
    void postDeletion(const photos::Asset& asset) {
        auto info = std::make_shared<ImageDeletedInfo>();
        info->emplace(imageDeletedAssetKey, asset);
        foundation::NotificationCenter::defaultCenter().post(imageDeletedAnimatedNotification,
                                                             info);
    }
};

// Days 1, 3, 2, none, 3 check the newest-first order, the undated case, a tie, and that each
// picture stays with its asset.
TEST_F(AlbumTest, NewestFirstWithEveryPicturePairedToItsAsset) {
    fillAlbum({{1, solid(200, 0, 0)},
               {3, solid(0, 200, 0)},
               {2, solid(0, 0, 200)},
               {std::nullopt, solid(90, 90, 90)},
               {3, solid(200, 200, 0)}});
    auto album = openAlbum(5);
    auto shown = shownIdentifiers(*album);
    ASSERT_EQ(shown.size(), 5u);
    // An undated photo is never newer and nothing is newer than it, and the two of
    // day 3 are equal: where those stand depends on when their pictures arrived. The
    // others are newest first, and every picture stays paired with its asset.
    const auto undated = std::ranges::find(shown, assets[3].localIdentifier());
    ASSERT_NE(undated, shown.end());
    shown.erase(undated);
    // Traced: day 3 is photos 1 and 4 in either order, then day 2 is photo 2, then day 1 is photo
    // 0.
    EXPECT_TRUE(shown == idsOf({1, 4, 2, 0}) || shown == idsOf({4, 1, 2, 0}));
    for (std::size_t i = 0; i < album->listAsset.size(); ++i) {
        // Each picture stays paired with its own asset.
        const auto at = std::ranges::find(assets, album->listAsset[i]) - assets.begin();
        const auto shownColour = middleColour(*album->listImage[i]);
        const auto ownColour = middleColour(*photoPictures[static_cast<std::size_t>(at)]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shownColour[c], ownColour[c], 3);
    }
}

// Keeps the process-wide decoded-pixel cache at `bytes` for one test.
struct ScopedDecodedCacheLimit {
    // Changes the shared cache for the whole process, so the destructor has to run before the next
    // test.
    explicit ScopedDecodedCacheLimit(std::size_t bytes) {
        graphics::DecodedBitmapCache::shared().setByteLimit(bytes);
    }
    // Puts back defaultByteLimit rather than whatever limit was set before.
    ~ScopedDecodedCacheLimit() {
        graphics::DecodedBitmapCache::shared().setByteLimit(
            graphics::DecodedBitmapCache::defaultByteLimit);
    }
};

// A 48 by 36 picture is 6,912 bytes at four bytes a pixel, so the 65,536-byte limit holds about
// nine of them at full size, far fewer than the pictures a scroll draws.
TEST_F(AlbumTest, AThousandPhotosAllShowInOrderWhileTheirDecodedPixelsStayBounded) {
    constexpr int count = 1000;
    const ScopedDecodedCacheLimit limit(64 * 1024);
    std::vector<Photo> photos;
    // Red is i % 256 and green is i / 256 * 60. For example, i = 300 gives red 44 and green 60, so
    // every photo has its own colour.
    for (int i = 0; i < count; ++i)
        photos.push_back({i, solid(static_cast<std::uint8_t>(i % 256),
                                   static_cast<std::uint8_t>(i / 256 * 60), 100, 48, 36)});
    fillAlbum(photos);
    auto album = openAlbum(count, 120);
    ASSERT_EQ(album->listImage.size(), static_cast<std::size_t>(count));
    std::vector<int> newestFirst;
    // Photo i is dated day i, so newest first is 999 down to 0.
    for (int i = count - 1; i >= 0; --i)
        newestFirst.push_back(i);
    EXPECT_EQ(shownIdentifiers(*album), idsOf(newestFirst));

    // Scroll the whole grid a screen at a time, drawing every screen.
    const auto& cache = graphics::DecodedBitmapCache::shared();
    auto grid = album->collectionView.lock();
    // Steps one screen height at a time from the top. The offset is clamped to the bottom, and the
    // loop stops after drawing that last screen, so the bottom is drawn once.
    for (double y = grid->minimumContentOffset().y;; y += grid->bounds().height()) {
        grid->setContentOffset({0, std::min(y, grid->maximumContentOffset().y)});
        window->layoutIfNeeded();
        // Drawing makes the visible cells ask for pixels. The cache is checked against its limit
        // after every screen, not only at the end.
        ASSERT_TRUE(ui::Renderer::snapshot(*window, 1));
        ASSERT_LE(cache.byteCount(), cache.byteLimit()) << "at " << y;
        if (y >= grid->maximumContentOffset().y)
            break;
    }
    EXPECT_EQ(grid->numberOfItems(0), count);
    // The pictures drawn first were let go long ago, and still answer their pixels.
    for (const int item : {0, count / 2, count - 1}) {
        const auto shown = middleColour(*album->listImage[static_cast<std::size_t>(item)]);
        const auto own = middleColour(*photoPictures[static_cast<std::size_t>(count - 1 - item)]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shown[c], own[c], 3) << "item " << item;
    }
    // After the scroll the last cell is on screen, and its image view holds the very image object
    // that is listed last.
    const auto last = thumbnail(*album, count - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->image(), album->listImage.back());
}

// Three columns on a 390-point screen: 390 / 3 - 2 = 128 points square. The fourth item starts the
// second row, 4 points below the first item.
TEST_F(AlbumTest, TheGridIsThreeSquareColumnsFourPointsApart) {
    fillAlbum({{1, solid(200, 0, 0)},
               {2, solid(0, 200, 0)},
               {3, solid(0, 0, 200)},
               {4, solid(90, 90, 90)}});
    auto album = openAlbum(4);
    auto grid = album->collectionView.lock();
    const auto first = *grid->frameForItem({0, 0});
    const auto fourth = *grid->frameForItem({0, 3});
    EXPECT_DOUBLE_EQ(first.width(), 390.0 / 3 - 2);
    EXPECT_DOUBLE_EQ(first.height(), first.width());
    EXPECT_DOUBLE_EQ(fourth.minY() - first.maxY(), 4);
}

// assets[1] (day 2) loses its file. What remains is day 3 then day 1, and the extra second gives a
// late third picture time to appear.
TEST_F(AlbumTest, AMissingOriginalIsLeftOutAndTheOthersStillPair) {
    fillAlbum({{1, solid(200, 0, 0)}, {2, solid(0, 200, 0)}, {3, solid(0, 0, 200)}});
    std::filesystem::remove(assets[1].originalFile());
    auto album = openAlbum(2);
    clock.advance(1);
    EXPECT_EQ(shownIdentifiers(*album), idsOf({2, 0}));
    EXPECT_EQ(album->listImage.size(), 2u);
}

// The JPEG original of `asset` with its compressed data broken in the middle
// (runs of stuffed 0xFF, never a Huffman code), or cut in half.
void damageInside(const photos::Asset& asset) {
    auto original = foundation::readFile(asset.originalFile()).value();
    original.mutableBytes() =
        graphics::testing::withDamagedScan(std::move(original.mutableBytes()));
    ASSERT_TRUE(foundation::writeAtomically(asset.originalFile(), original));
}
// Truncates the original file to half its byte length.
void cutInHalf(const photos::Asset& asset) {
    std::filesystem::resize_file(asset.originalFile(),
                                 std::filesystem::file_size(asset.originalFile()) / 2);
}

// Pictures are listed from their originals' headers: one cut short is left out,
// one damaged inside keeps its place and its cell shows no picture.
TEST_F(AlbumTest, AnOriginalCutShortIsLeftOutAndOneDamagedInsideShowsAnEmptyCell) {
    // Photo 0 is cut short and left out. Photo 1 is damaged but kept, so the grid shows day 3,
    // then day 2 at item 1.
    fillAlbum({{1, solid(200, 0, 0)}, {2, solid(0, 200, 0)}, {3, solid(0, 0, 200)}});
    cutInHalf(assets[0]);
    damageInside(assets[1]);
    auto album = openAlbum(2);
    clock.advance(1);
    ASSERT_EQ(shownIdentifiers(*album), idsOf({2, 1}));
    const auto damaged = thumbnail(*album, 1);
    ASSERT_TRUE(damaged);
    // Keeps drawing until the damaged cell's image view stops waiting for pixels, and gives up
    // after 10.
    dispatch::RunLoop::main().runUntil(
        [&] {
            window->layoutIfNeeded();
            (void)ui::Renderer::snapshot(*window, 1);
            return !damaged->isWaitingForPixels();
        },
        10);
    EXPECT_FALSE(damaged->isWaitingForPixels());
    EXPECT_FALSE(album->listImage[1]->bitmap());
    EXPECT_TRUE(album->listImage[0]->bitmap());
}

// Every worker of the pool is held while the grid opens: asking for the
// pictures must not make the main thread wait for one.
TEST_F(AlbumTest, OpeningTheGridNeverWaitsForABusyWorker) {
    fillAlbum({{1, solid(200, 0, 0)}, {2, solid(0, 200, 0)}});
    // std::max gives at least two workers even when hardware_concurrency reports 0.
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::atomic<unsigned> held = 0;
    for (unsigned i = 0; i < workers; ++i)
        dispatch::globalQueue(dispatch::QoS::userInteractive).async([&held, released] {
            ++held;
            released.wait();
        });
    // Spins until every block is running, so that each one holds a worker until `released` is
    // ready.
    while (held < workers)
        std::this_thread::yield();
    // Should the main thread wait after all, the workers are let go in the end.
    std::atomic<bool> opened = false;
    // Sets the promise exactly once, after at most 200 * 10 ms = 2 s or as soon as `opened` is
    // set. A push that blocked on a worker therefore ends instead of hanging.
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !opened; ++i)
            std::this_thread::sleep_for(10ms);
        release.set_value();
    });
    auto album = ui::Storyboard::named("Album")->instantiate<AlbumVC>("AlbumVC");
    navigation->pushViewController(album, false);
    // wait_for(0s) only polls. The push counts as not waiting if it returned while every block
    // still held its worker and the watchdog had not yet released them.
    const bool openedWhileHeld =
        held == workers && released.wait_for(0s) != std::future_status::ready;
    opened = true;
    watchdog.join();
    EXPECT_TRUE(openedWhileHeld) << "opening the grid waited for a worker";
    // Once the workers are released the pictures arrive: day 2 then day 1.
    dispatch::RunLoop::main().runUntil([&] { return album->listImage.size() >= 2; }, 10);
    EXPECT_EQ(shownIdentifiers(*album), idsOf({1, 0}));
}

// Item 1 is photo 1 (day 2). After it is deleted, photos 2 and 0 remain, and item 1 then refers to
// photo 0.
TEST_F(AlbumTest, ADeleteInTheViewerRemovesExactlyThatItem) {
    fillAlbum({{1, solid(200, 0, 0)}, {2, solid(0, 200, 0)}, {3, solid(0, 0, 200)}});
    auto album = openAlbum(3);
    ASSERT_TRUE(driver.tap(*thumbnail(*album, 1)));
    clock.advance(0.3);
    ASSERT_TRUE(viewer());
    // The viewer starts with a single page.
    EXPECT_EQ(viewer()->viewControllers().size(), 1u);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Delete")));
    auto shown = viewer();
    dispatch::RunLoop::main().runUntil([&] { return shown->isBeingDismissed(); });
    // Released once closed, the viewer gives its thumbnail back.
    shown.reset();
    clock.advance(0.3);
    EXPECT_EQ(shownIdentifiers(*album), idsOf({2, 0}));
    EXPECT_EQ(album->collectionView.lock()->numberOfItems(0), 2);
    // Gives the grid time to reload before tapping again.
    clock.advance(0.5);
    // After the reload every thumbnail opens its own picture.
    ASSERT_TRUE(driver.tap(*thumbnail(*album, 1)));
    clock.advance(0.3);
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->initialIndex(), 1);
    EXPECT_EQ(viewer()->imageDatasource()->imageItem(1).picture(), album->listImage[1]);
}

// The first deletion removes photo 0. The repeated deletion, the post without info, and the post
// with empty info must then leave the grid as it was.
TEST_F(AlbumTest, NotificationsForAssetsTheGridDoesNotHoldChangeNothing) {
    fillAlbum({{1, solid(200, 0, 0)}, {2, solid(0, 200, 0)}});
    auto album = openAlbum(2);
    postDeletion(assets[0]);
    clock.advance(0.5);
    const auto afterFirst = shownIdentifiers(*album);
    postDeletion(assets[0]);
    foundation::NotificationCenter::defaultCenter().post(imageDeletedAnimatedNotification);
    foundation::NotificationCenter::defaultCenter().post(imageDeletedAnimatedNotification,
                                                         std::make_shared<ImageDeletedInfo>());
    clock.advance(0.5);
    EXPECT_EQ(shownIdentifiers(*album), afterFirst);
    EXPECT_EQ(afterFirst, idsOf({1}));
}

// Forty photos, one of them deleted while the grid loads: it never comes back,
// and the grid ends with the other thirty-nine, newest first.
struct AlbumLoadingTest : AlbumTest {
    // One of the 40 photos is deleted, so 39 are expected.
    static constexpr int count = 40;

    // Opens the album; `deleteOne` is asked after every turn of the main loop for
    // the asset to delete then, until it names one.
    void
    loadDeleting(const std::function<std::optional<photos::Asset>(const AlbumVC&)>& deleteOne) {
        std::vector<Photo> photos;
        for (int i = 0; i < count; ++i)
            photos.push_back({i, solid(static_cast<std::uint8_t>(i * 6), 90, 90, 64, 48)});
        fillAlbum(photos);
        auto album = ui::Storyboard::named("Album")->instantiate<AlbumVC>("AlbumVC");
        navigation->pushViewController(album, false);
        window->layoutIfNeeded();
        std::optional<photos::Asset> deleted;
        dispatch::RunLoop::main().runUntil(
            [&] {
                // The assignment stores and tests in one step, so once an asset is named,
                // deleteOne is not asked again and its deletion is posted only once.
                if (!deleted && (deleted = deleteOne(*album)))
                    postDeletion(*deleted);
                return album->listImage.size() >= count - 1;
            },
            30);
        // Drains what is left, and the extra second lets a late picture of the deleted asset show
        // itself if it would come back.
        dispatch::RunLoop::main().runUntilIdle();
        clock.advance(1);
        ASSERT_TRUE(deleted);
        std::vector<int> othersNewestFirst;
        // The expected list is built newest first from the days, skipping only the deleted asset.
        for (int i = count - 1; i >= 0; --i)
            if (assets[static_cast<std::size_t>(i)] != *deleted)
                othersNewestFirst.push_back(i);
        EXPECT_EQ(shownIdentifiers(*album), idsOf(othersNewestFirst));
        EXPECT_EQ(album->listImage.size(), static_cast<std::size_t>(count - 1));
        EXPECT_EQ(album->collectionView.lock()->numberOfItems(0), count - 1);
    }
};

TEST_F(AlbumLoadingTest, APhotoDeletedBeforeItsPictureArrivesIsNeverListed) {
    // Asked before the main loop first turns, so before any picture has arrived.
    loadDeleting([&](const AlbumVC&) { return assets[count / 2]; });
}

TEST_F(AlbumLoadingTest, APhotoDeletedOnceShownStaysGoneWhileOthersArrive) {
    // Deleted as soon as a picture shows, while the others may still be arriving.
    loadDeleting([](const AlbumVC& album) -> std::optional<photos::Asset> {
        // Waits for the first listed asset, then names it for deletion.
        if (album.listAsset.empty())
            return std::nullopt;
        return album.listAsset.front();
    });
}

// Before fillAlbum no "Velmora" album exists, and this must not raise an alert. fillAlbum({}) then
// makes an album with no photos, which must raise one.
TEST_F(AlbumTest, AnEmptyAlbumSaysSoAndAMissingOneShowsNothing) {
    auto missing = openAlbum(0);
    clock.advance(0.5);
    EXPECT_FALSE(
        std::dynamic_pointer_cast<ui::AlertController>(window->topPresentedViewController()));
    navigation->popViewController(false);
    fillAlbum({});
    auto empty = openAlbum(0);
    clock.advance(0.5);
    auto alert =
        std::dynamic_pointer_cast<ui::AlertController>(window->topPresentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Album is empty!");
    EXPECT_EQ(alert->message(), "Let's create amazing works with Velmora");
}

// The empty state shows whenever the grid has nothing to show and nothing is on
// its way, and never over pictures.
TEST_F(AlbumTest, TheEmptyStateShowsOnlyWhenThereIsNothingToShow) {
    // True only when the grid's empty-state view still exists and is not hidden.
    const auto emptyStateShows = [](const AlbumVC& album) {
        auto emptyState = album.emptyStateView.lock();
        return emptyState && !emptyState->isHidden();
    };
    // With expected 0, openAlbum does not wait for pictures.
    auto missing = openAlbum(0);
    EXPECT_TRUE(emptyStateShows(*missing)) << "no album";
    navigation->popViewController(false);

    fillAlbum({{1, solid(200, 0, 0)}});
    auto album = ui::Storyboard::named("Album")->instantiate<AlbumVC>("AlbumVC");
    navigation->pushViewController(album, false);
    window->layoutIfNeeded();
    // Checked straight after the push, before the main loop turns, so no picture can have arrived
    // yet.
    EXPECT_FALSE(emptyStateShows(*album)) << "while the picture is on its way";
    dispatch::RunLoop::main().runUntil([&] { return !album->listImage.empty(); });
    EXPECT_FALSE(emptyStateShows(*album)) << "with a picture";
    postDeletion(assets[0]);
    // Checked with no clock advance: the empty state must show as soon as the deletion is posted.
    EXPECT_TRUE(emptyStateShows(*album)) << "after its last picture was deleted";
    clock.advance(1);

    // Saved under the source tree's build/screens. This create_directories call takes no
    // error_code, so it throws if the folder cannot be made.
    const auto folder = std::filesystem::path(VELMORA_SOURCE_DIR) / "build" / "screens";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(driver.saveScreenshot(folder / "album-empty.png"));
}

// Each disappear-and-appear cycle, without animation, must make a new banner until one has set
// isPresenting. After that the same banner must stay.
TEST_F(AlbumTest, TheBannerIsMadeAgainOnEveryAppearanceUntilAnImpression) {
    fillAlbum({{1, solid(200, 0, 0)}});
    auto album = openAlbum(1);
    auto first = album->adBanner;
    ASSERT_TRUE(first);
    album->beginAppearanceTransition(false, false);
    album->endAppearanceTransition();
    album->beginAppearanceTransition(true, false);
    album->endAppearanceTransition();
    EXPECT_NE(album->adBanner, first);
    album->adBanner->isPresenting = true;
    auto kept = album->adBanner;
    album->beginAppearanceTransition(false, false);
    album->endAppearanceTransition();
    album->beginAppearanceTransition(true, false);
    album->endAppearanceTransition();
    EXPECT_EQ(album->adBanner, kept);
}

TEST_F(AlbumTest, BackWithoutAnInterstitialHidesTheBannerAndPopsAtOnce) {
    fillAlbum({{1, solid(200, 0, 0)}});
    auto album = openAlbum(1);
    // Lets the banner show first, so that hiding it on back can be seen.
    clock.advance(1);
    ASSERT_FALSE(album->bannerAdViewContainer.lock()->isHidden());
    // With no interstitial loaded, back has nothing to show first.
    AdsInterstitial::shared()->interstitial.reset();
    driver.tapBarButtonItem(*album->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(album->bannerAdViewContainer.lock()->isHidden());
    clock.advance(0.3);
    EXPECT_EQ(navigation->topViewController(), screen);
}

// launch has already loaded an interstitial, so back shows it first. The close button is tapped
// only after closeCountdownSeconds. The two transition durations cover closing the ad and popping
// the album.
TEST_F(AlbumTest, BackThroughTheInterstitialLeavesWhenTheAdCloses) {
    fillAlbum({{1, solid(200, 0, 0)}});
    auto album = openAlbum(1);
    driver.tapBarButtonItem(*album->navigationItem()->leftBarButtonItem());
    clock.advance(1.0 + ui::defaultTransitionDuration);
    EXPECT_EQ(navigation->topViewController(), album) << "the ad shows first";
    clock.advance(adsdk::InterstitialAd::closeCountdownSeconds);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close")));
    clock.advance(ui::defaultTransitionDuration * 2);
    EXPECT_TRUE(album->bannerAdViewContainer.lock()->isHidden());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(AlbumTest, HomeToAlbumToViewerSwipeDeleteAndBack) {
    std::vector<Photo> photos;
    const char* names[] = {"chelsea.png", "coffee.png", "astronaut.png", "rocket.jpg",
                           "camera.png"};
    int day = 1;
    for (const char* name : names) {
        // Decoding a sample photo can fail, and the test stops here if it does. The photos are
        // dated days 1 to 5 in this order.
        auto picture = graphics::decodeImageFile(testsupport::samplePhoto(name));
        ASSERT_TRUE(picture);
        photos.push_back({day++, picture.value()});
    }
    fillAlbum(photos);
    screen->setTitle("Home");
    const auto folder = std::filesystem::path(VELMORA_SOURCE_DIR) / "build" / "screens";
    std::filesystem::create_directories(folder);

    auto album = openAlbum(5);
    clock.advance(1);
    ASSERT_TRUE(driver.saveScreenshot(folder / "album-grid.png"));

    // Item 0 is the newest photo, day 5. The swipe moves the viewer to item 1 (photo 3, day 4), so
    // Delete removes that photo and leaves 4, 2, 1, 0.
    ASSERT_TRUE(driver.tap(*thumbnail(*album, 0)));
    clock.advance(0.3);
    ASSERT_TRUE(driver.swipePage(*viewer(), true));
    ASSERT_TRUE(driver.saveScreenshot(folder / "album-viewer.png"));
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Delete")));
    auto shown = viewer();
    dispatch::RunLoop::main().runUntil([&] { return shown->isBeingDismissed(); });
    // Released once closed, the viewer gives its thumbnail back.
    shown.reset();
    clock.advance(0.3);
    clock.advance(0.5);
    EXPECT_EQ(album->collectionView.lock()->numberOfItems(0), 4);
    EXPECT_EQ(shownIdentifiers(*album), idsOf({4, 2, 1, 0}));
    ASSERT_TRUE(driver.saveScreenshot(folder / "album-after-delete.png"));

    // Back goes through the interstitial as in the test above, with a screenshot taken while the
    // ad shows.
    driver.tapBarButtonItem(*album->navigationItem()->leftBarButtonItem());
    clock.advance(1.0 + ui::defaultTransitionDuration);
    ASSERT_TRUE(driver.saveScreenshot(folder / "album-interstitial.png"));
    clock.advance(adsdk::InterstitialAd::closeCountdownSeconds);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close")));
    clock.advance(ui::defaultTransitionDuration * 2);
    EXPECT_EQ(navigation->topViewController(), screen);
}

} // namespace
