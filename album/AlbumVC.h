//===- album/AlbumVC.h - The album grid -----------------------------------===//
//
// Lists the pictures of the application's album as a three-column grid of
// square thumbnails, newest first. Each thumbnail opens the paging viewer (dark
// theme) at its picture; after a delete there the viewer posts
// "ImageDeletedAnimated" and the grid drops that one index from both of its
// lists, reloading half a second later.
//
// Loading, once when the view loads and only with photo-library access: the
// album is found by its title, and then on a background worker (the main thread
// does not wait for it) its assets are sorted newest first (a stable sort: an
// asset without a date is never newer, and none is newer than it), and every
// asset's picture is requested at 1000 x 1000, aspect fill, high quality,
// original version. Each arriving picture joins the grid in newest-first order,
// so the grid grows by one item per picture; an asset whose picture cannot be
// made (its original removed, not a picture or cut short) is left out. Pictures
// are listed from their originals' headers (photos/ImageManager.h), so one whose
// compressed data turns out damaged when its thumbnail is decoded keeps its
// place and shows as an empty cell. An album without assets
// shows "Album is empty!". Whenever the grid has no picture and none is on its
// way (no album, no access, no assets, or the last one deleted) the empty state
// shows in its place.
//
// Loading stays linear in the size of the album: each arrival is inserted at
// its place in the sorted order (arrivals come in about that order, so mostly
// at the end), and the grid reloads at most once per turn of the main loop
// however many pictures arrived in it, so that a frame lays the grid out once.
//
// `listAsset` and `listImage` always have the same length and the same order:
// the viewer deletes `listAsset[i]` when it shows page i. A deleted asset leaves
// both lists for good: should its picture still be on its way, it is dropped on
// arrival.
//
// The pictures are lazily backed (graphics/Image.h), so the grid holds their
// descriptions rather than their pixels. The main thread never decodes them: a
// cell shows its picture once a worker has decoded it at thumbnail size, and as
// cells appear the next few pictures in the direction of scrolling are decoded
// ahead, so that scrolling finds them ready. Those decodes overtake the
// album's picture requests, which are made from the background.
//
// A banner sits in the container at the bottom; it is made and loaded on every
// appearance until one has recorded an impression, and let go when the screen
// leaves its navigation stack (the banner holds the screen, so keeping it would
// keep the screen and all its pictures). Back leaves through the interstitial,
// hiding the banner container before popping.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "album/ImageViewerAttachment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/FetchResult.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AdsBanner;
class AdsInterstitial;

class AlbumVC : public ui::ViewController,
                public ui::CollectionViewDataSource,
                public ui::CollectionViewDelegate {
public:
    // One asset while its album loads: its date (absent when it has none).
    struct AssetRecord {
        photos::Asset asset;
        std::optional<photos::Date> creationDate;
    };

    static constexpr double thumbnailRequestSide = 1000;
    static constexpr double reloadDelayAfterDelete = 0.5;
    // Four rows ahead of the cell being shown: a fast flick outruns two.
    static constexpr int thumbnailPrefetchCount = 12;

    AlbumVC();
    ~AlbumVC() override;

    // Outlets, connected by the scene.
    std::weak_ptr<ui::CollectionView> collectionView;
    std::weak_ptr<ui::View> bannerAdViewContainer;
    std::weak_ptr<ui::View> emptyStateView;

    std::optional<photos::FetchResult<photos::Asset>> allPhotos;
    std::vector<photos::Asset> listAsset;
    std::vector<graphics::ImagePtr> listImage;
    std::shared_ptr<AdsBanner> adBanner;
    std::shared_ptr<AdsInterstitial> adInterstitial;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Leaving the navigation stack lets the banner go (it holds the screen).
    void didMove(const std::shared_ptr<ui::ViewController>& parent) override;

    void didClickBack();
    void FetchImagesFromPhotoLibrary();
    void removeImageCellWithNotification(const foundation::Notification& notification);

    // True when a record has a date, the other has one too, and the first is later.
    static bool isNewer(const AssetRecord& first, const AssetRecord& second);

    // CollectionViewDataSource
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&,
                                                        ui::IndexPath indexPath) override;
    // CollectionViewDelegate (flow layout)
    std::optional<graphics::Size>
    sizeForItem(ui::CollectionView&, const ui::CollectionViewFlowLayout&, ui::IndexPath) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&,
                                             const ui::CollectionViewFlowLayout&, int) override;
    std::optional<double>
    minimumInteritemSpacing(ui::CollectionView&, const ui::CollectionViewFlowLayout&, int) override;

private:
    void setupNavigationBar();
    static bool isPhotoLibraryAuthorized();
    void handleFetchedCollection(const photos::AssetCollection& collection);
    void loadImages();
    std::vector<AssetRecord> makeAssetList() const;
    // Asks for every record's picture for the screen held weakly; `place` is a
    // record's index in newest-first order. Runs on a background worker.
    static void requestImages(const std::weak_ptr<AlbumVC>& screen,
                              const std::vector<AssetRecord>& records);
    void didReceiveImage(std::size_t place, const photos::Asset& asset, graphics::ImagePtr image);
    // Shows the empty state while there is nothing to show and nothing coming.
    void updateEmptyState();
    void showEmptyAlbumAlert();
    void showBannerAd();
    void leaveAfterInterstitial();
    void reloadGrid();
    void prefetchThumbnails(ui::CollectionView& grid, int shown);
    // What every thumbnail opens, made once per change of the lists.
    const ImageViewerContent& viewerContent();

    foundation::ObserverToken m_deletionObserver;
    // Beside the lists: where each listed picture stands in newest-first order.
    std::vector<std::size_t> m_listPlaces;
    // Identifiers of the assets deleted while the screen lives.
    std::set<std::string> m_deletedIdentifiers;
    bool m_reloadPending = false;
    std::size_t m_picturesOnTheirWay = 0;
    int m_lastShownItem = -1;
    // Empty while the lists have changed since it was last made.
    ImageViewerContent m_viewerContent;
};
