//===- album/AlbumVC.cpp - The album grid ---------------------------------===//
#include "album/AlbumVC.h"

#include "ads/AdsBanner.h"
#include "ads/AdsInterstitial.h"
#include "album/AlbumImageCell.h"
#include "album/CustomPhotoAlbum.h"
#include "album/ImageCarouselViewController.h"
#include "album/ImageViewerAttachment.h"
#include "common/AlertController.h"
#include "common/AppConfiguration.h"
#include "common/BarItems.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/views/ImageView.h"

#include <algorithm>
#include <cmath>

// The interstitial is the shared one, so the callbacks didClickBack assigns overwrite whatever
// another user of it set before.
AlbumVC::AlbumVC() : adInterstitial(AdsInterstitial::shared()) {
}

// Unregisters the block added in viewDidLoad; that block holds the screen only weakly, so it
// cannot be what keeps the screen alive until here.
AlbumVC::~AlbumVC() {
    foundation::NotificationCenter::defaultCenter().removeObserver(m_deletionObserver);
}

void AlbumVC::viewDidLoad() {
    ViewController::viewDidLoad();
    setupNavigationBar();
    // Without access nothing is fetched, both lists stay empty and nothing is counted as on its
    // way, so updateEmptyState shows the empty state.
    if (isPhotoLibraryAuthorized())
        FetchImagesFromPhotoLibrary();
    // Runs after the fetch because loadImages has already counted the pictures on their way, so
    // the empty state stays hidden while they load.
    updateEmptyState();
    // The notification center keeps the block; a strong screen inside it would keep the screen
    // alive until the destructor that removes it, which then could never run.
    const auto weak = foundation::weakSelf(this);
    m_deletionObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        imageDeletedAnimatedNotification, nullptr, [weak](const foundation::Notification& n) {
            if (auto self = weak.lock())
                self->removeImageCellWithNotification(n);
        });
}

void AlbumVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // May build and load a new banner on each appearance; showBannerAd decides.
    showBannerAd();
}

void AlbumVC::didMove(const std::shared_ptr<ui::ViewController>& parent) {
    ViewController::didMove(parent);
    // A null parent means the screen has left its container; the banner holds the screen, so
    // keeping it would keep the screen and its pictures.
    if (!parent)
        adBanner.reset();
}

void AlbumVC::setupNavigationBar() {
    setTitle("Album");
    navigationItem()->setLeftBarButtonItem(
        housestyle::makeBackItem("Back", foundation::weakly(this, &AlbumVC::didClickBack)));
}

bool AlbumVC::isPhotoLibraryAuthorized() {
    return photos::grantsAccess(photos::PhotoLibrary::authorizationStatus());
}

void AlbumVC::FetchImagesFromPhotoLibrary() {
    photos::FetchOptions options;
    // Narrows the fetch to albums titled with CustomPhotoAlbum's album name;
    // handleFetchedCollection compares the title again with the configured application name.
    options.predicate =
        photos::Predicate::withFormat("title = %@", {CustomPhotoAlbum::albumName()});
    const auto collections = photos::AssetCollection::fetchAssetCollections(
        photos::AssetCollectionType::album, photos::AssetCollectionSubtype::albumRegular, options);
    for (std::size_t i = 0; i < collections.count(); ++i)
        handleFetchedCollection(collections.objectAtIndex(i));
}

void AlbumVC::handleFetchedCollection(const photos::AssetCollection& collection) {
    const auto& title = collection.localizedTitle();
    // A collection without a title, or with any other title, is skipped and loads nothing.
    if (!title || *title != AppConfiguration::shared().appName)
        return;
    allPhotos = photos::Asset::fetchAssets(collection);
    loadImages();
    // An empty album still goes through loadImages, which then counts and requests nothing, before
    // the alert.
    if (!allPhotos || allPhotos->isEmpty())
        showEmptyAlbumAlert();
}

// Reads every asset's date here, on the calling thread, so the background sort works only on these
// records and never touches allPhotos.
std::vector<AlbumVC::AssetRecord> AlbumVC::makeAssetList() const {
    std::vector<AssetRecord> records;
    if (!allPhotos)
        return records;
    records.reserve(allPhotos->count());
    for (std::size_t i = 0; i < allPhotos->count(); ++i) {
        const photos::Asset& asset = allPhotos->objectAtIndex(i);
        records.push_back({asset, asset.creationDate()});
    }
    return records;
}

bool AlbumVC::isNewer(const AssetRecord& first, const AssetRecord& second) {
    // Example: dates 5 and 9 give isNewer(9, 5) true and isNewer(5, 9) false; a record without a
    // date compared either way gives false.
    return first.creationDate && second.creationDate && *first.creationDate > *second.creationDate;
}

void AlbumVC::loadImages() {
    auto records = makeAssetList();
    // Counted before the hand-over, so an updateEmptyState that runs before any picture arrives
    // still sees pictures on their way.
    m_picturesOnTheirWay += records.size();
    // Asking for thousands of pictures takes longer than a frame (and a background
    // worker may first be busy): the main thread hands the work over, not waits.
    dispatch::globalQueue(dispatch::QoS::background)
        .async([weak = foundation::weakSelf(this), records = std::move(records)]() mutable {
            // Stable, so records that are not newer than one another keep the order in which the
            // fetch returned them.
            std::stable_sort(records.begin(), records.end(), isNewer);
            requestImages(weak, records);
        });
}

void AlbumVC::requestImages(const std::weak_ptr<AlbumVC>& weak,
                            const std::vector<AssetRecord>& records) {
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.version = photos::ImageRequestOptionsVersion::original;
    auto manager = photos::ImageManager::defaultManager();
    // Each request captures its own `place`, so the order in which answers arrive does not decide
    // where a picture is listed.
    for (std::size_t place = 0; place < records.size(); ++place) {
        const photos::Asset& asset = records[place].asset;
        manager->requestImage(
            asset, {thumbnailRequestSide, thumbnailRequestSide},
            photos::ImageContentMode::aspectFill, options,
            [weak, place, asset](graphics::ImagePtr image, const photos::ImageResultInfo&) {
                // Answers arrive on the main queue, where the grid reads its lists.
                if (auto self = weak.lock())
                    self->didReceiveImage(place, asset, std::move(image));
            });
    }
}

void AlbumVC::didReceiveImage(std::size_t place, const photos::Asset& asset,
                              graphics::ImagePtr image) {
    // Decremented for every answer, dropped ones included, so a last picture that fails can still
    // reveal the empty state.
    --m_picturesOnTheirWay;
    // An asset deleted while its picture was on its way is dropped here;
    // removeImageCellWithNotification recorded its identifier.
    if (!image || m_deletedIdentifiers.contains(asset.localIdentifier())) {
        updateEmptyState();
        return;
    }
    // Finds the listed position from the places: with m_listPlaces {0, 2, 5} and place 3,
    // upper_bound stops at 5, index is 2, and places become {0, 2, 3, 5} with asset and image
    // inserted at index 2 too.
    const auto at = std::upper_bound(m_listPlaces.begin(), m_listPlaces.end(), place);
    const auto index = at - m_listPlaces.begin();
    m_listPlaces.insert(at, place);
    listAsset.insert(listAsset.begin() + index, asset);
    listImage.insert(listImage.begin() + index, std::move(image));
    // The lists changed, so the cached viewer content is cleared and viewerContent() builds it
    // afresh.
    m_viewerContent = {};
    reloadGrid();
    updateEmptyState();
}

void AlbumVC::updateEmptyState() {
    if (auto emptyState = emptyStateView.lock())
        emptyState->setHidden(!listImage.empty() || m_picturesOnTheirWay > 0);
}

void AlbumVC::reloadGrid() {
    // Coalesces reloads: the first arrival schedules one block, later arrivals return here until
    // it runs, so thirty arrivals in one turn of the main loop cause a single reloadData.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    const auto weak = foundation::weakSelf(this);
    dispatch::mainQueue().async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Cleared before reloading so an arrival after this block schedules a new reload instead
        // of being lost.
        self->m_reloadPending = false;
        if (auto grid = self->collectionView.lock())
            grid->reloadData();
    });
}

void AlbumVC::showEmptyAlbumAlert() {
    // Posted to the main queue rather than shown at once, so the alert comes after the current
    // work on the main thread.
    dispatch::mainQueue().async([] {
        AlertController::showAlert("Album is empty!", "Let's create amazing works with " +
                                                          AppConfiguration::shared().appName);
    });
}

int AlbumVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(listImage.size());
}

std::shared_ptr<ui::CollectionViewCell> AlbumVC::cellForItem(ui::CollectionView& grid,
                                                             ui::IndexPath indexPath) {
    auto cell = grid.dequeueReusableCell<AlbumImageCell>("AlbumImageCell", indexPath);
    // A cell without a live image view is returned unconfigured.
    auto imageView = cell ? cell->imageView.lock() : nullptr;
    if (!imageView)
        return cell;
    const auto row = static_cast<std::size_t>(indexPath.item);
    // Every cell's viewer shares the same content and differs only by the index of the picture it
    // opens.
    album::setupImageViewer(*imageView, viewerContent(), indexPath.item,
                            {ImageViewerOption::theme(ImageViewerTheme::dark)});
    // A row past the end of the list shows no picture rather than reading out of range.
    imageView->setImage(row < listImage.size() ? listImage[row] : nullptr);
    prefetchThumbnails(grid, indexPath.item);
    return cell;
}

const ImageViewerContent& AlbumVC::viewerContent() {
    // An empty datasource marks the content as stale; it is rebuilt from both lists together, so
    // their shared order carries over.
    if (!m_viewerContent.datasource)
        m_viewerContent = album::makeImageViewerContent(listAsset, listImage);
    return m_viewerContent;
}

void AlbumVC::prefetchThumbnails(ui::CollectionView& grid, int shown) {
    // Cells appear at the edge the grid scrolls towards: the ones after a cell below
    // the last one shown, the ones before a cell above it.
    const int step = shown < m_lastShownItem ? -1 : 1;
    m_lastShownItem = shown;
    const auto layout = grid.collectionViewLayout();
    // The cell side comes from sizeForItem: on a 390-point-wide screen, 390 / 3 - 2 = 128 points,
    // which at scale 3 is 384 device pixels for a square cell.
    const auto side = sizeForItem(grid, *layout, {0, shown});
    const double scale = ui::Screen::main().scale();
    const int count = static_cast<int>(listImage.size());
    // Walks away from the shown cell in the scroll direction, stopping at either end of the list
    // or after thumbnailPrefetchCount steps: shown 7 after 10 visits 6 down to 0; shown 20 of 25
    // visits 21 to 24.
    for (int i = shown + step, n = 0; i >= 0 && i < count && n < thumbnailPrefetchCount;
         i += step, ++n) {
        const auto& image = listImage[static_cast<std::size_t>(i)];
        // Pictures that are missing or not lazily backed need no decode ahead.
        if (!image || !image->isLazilyBacked())
            continue;
        // The device size the cell's image view draws it at.
        const auto drawn = ui::rectForContentMode(ui::ContentMode::scaleAspectFill, image->size(),
                                                  graphics::Rect{{0, 0}, *side});
        const graphics::Size pixels{std::round(drawn.width() * scale),
                                    std::round(drawn.height() * scale)};
        // Already decoded at that pixel size, so no work is queued.
        if (image->bitmapForDisplayIfAtHand(pixels))
            continue;
        // Behind the cells on screen, ahead of the album's other requests.
        dispatch::globalQueue(dispatch::QoS::userInitiated).async([image, pixels] {
            (void)image->bitmapForDisplay(pixels);
        });
    }
}

std::optional<graphics::Size>
AlbumVC::sizeForItem(ui::CollectionView&, const ui::CollectionViewFlowLayout&, ui::IndexPath) {
    // Three columns, each 2 points narrower than a third of the screen width, so three 128-point
    // cells fill 384 of 390 points.
    const double side = ui::Screen::main().bounds().width() / 3 - 2;
    return graphics::Size{side, side};
}

std::optional<double> AlbumVC::minimumLineSpacing(ui::CollectionView&,
                                                  const ui::CollectionViewFlowLayout&, int) {
    // 4 points between rows.
    return 4;
}

std::optional<double> AlbumVC::minimumInteritemSpacing(ui::CollectionView&,
                                                       const ui::CollectionViewFlowLayout&, int) {
    // No minimum gap inside a row; the flow layout spreads the 6 leftover points between the three
    // cells.
    return 0;
}

void AlbumVC::removeImageCellWithNotification(const foundation::Notification& notification) {
    auto info = notification.objectAs<ImageDeletedInfo>();
    if (!info)
        return;
    const auto entry = info->find(imageDeletedAssetKey);
    if (entry == info->end())
        return;
    // Recorded before the lookup, so a picture still on its way is dropped on arrival even though
    // it is not listed yet.
    m_deletedIdentifiers.insert(entry->second.localIdentifier());
    const auto found = std::find(listAsset.begin(), listAsset.end(), entry->second);
    const auto index = static_cast<std::size_t>(found - listAsset.begin());
    // An asset that is not listed changes nothing else.
    if (found == listAsset.end() || index >= listImage.size())
        return;
    // The same index is erased from all three parallel lists, keeping them aligned.
    listImage.erase(listImage.begin() + static_cast<std::ptrdiff_t>(index));
    m_listPlaces.erase(m_listPlaces.begin() + static_cast<std::ptrdiff_t>(index));
    listAsset.erase(found);
    m_viewerContent = {};
    updateEmptyState();
    if (auto grid = collectionView.lock())
        grid->deleteItems({ui::IndexPath{0, static_cast<int>(index)}});
    const auto weak = foundation::weakSelf(this);
    // Half a second later the whole grid reloads, so the remaining cells are configured again with
    // their new indices for the viewer.
    dispatch::mainQueue().asyncAfter(reloadDelayAfterDelete, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto grid = self->collectionView.lock())
            grid->reloadData();
    });
}

void AlbumVC::showBannerAd() {
    // While the current banner is presenting it is kept; otherwise a new banner replaces the old
    // one.
    if (adBanner && adBanner->isPresenting)
        return;
    adBanner = AdsBanner::make(shared_from_this(), bannerAdViewContainer.lock());
    adBanner->loadAd();
}

void AlbumVC::didClickBack() {
    const auto weak = foundation::weakSelf(this);
    // Leaving on both dismissal and failure means Back always leaves, whether or not the
    // interstitial showed.
    auto leave = [weak] {
        if (auto self = weak.lock())
            self->leaveAfterInterstitial();
    };
    adInterstitial->currentViewController = shared_from_this();
    adInterstitial->onDismiss = leave;
    adInterstitial->onFailed = leave;
    adInterstitial->showAds();
}

void AlbumVC::leaveAfterInterstitial() {
    // The banner container is hidden before the pop.
    if (auto container = bannerAdViewContainer.lock())
        container->setHidden(true);
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}
