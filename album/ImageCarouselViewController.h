//===- album/ImageCarouselViewController.h - The paging full-screen image viewer -===//
//
// Shows the items of an `ImageDataSource` one page (`ImageViewerController`)
// at a time, swiped horizontally with 20 points between pages. Over the pages
// lie a translucent navigation bar with a close item (invisible until a page
// comes on screen) and a bottom bar with "Delete" and "Share".
//
// It presents itself with the zoom transition (`ImageViewerTransition…`): its
// own presentation manager is its transitioning delegate, so the picture flies
// out of the tapped thumbnail and back into it.
//
// Delete removes the shown page's asset from the photo library through
// `CustomPhotoAlbum`; on success the viewer closes and, once closed, posts
// "ImageDeletedAnimated" with {"asset": the asset}; on failure the alert
// "Delete Image" / "Failed to delete image!" shows and the viewer stays. Share
// opens the share sheet for the shown picture.
//
// The data source is held weakly (the thumbnail's tap recogniser keeps it):
// without it no page is shown, no neighbour offered and Share does nothing.
// The thumbnail is not held either; when the viewer is released it shows the
// thumbnail again, whatever page it ended on.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "album/ImageDataSource.h"
#include "album/ImageLoader.h"
#include "album/ImageViewerOption.h"
#include "album/ImageViewerTransitionViewControllerConvertible.h"
#include "platform/photos/Asset.h"
#include "platform/ui/controllers/PageViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
class ImageView;
class NavigationBar;
class NavigationItem;
class StackView;
class View;
} // namespace ui

class ImageViewerController;
class ImageViewerTransitionPresentationManager;

// The name of the notification the viewer posts after a delete, and of its key.
inline constexpr const char* imageDeletedAnimatedNotification = "ImageDeletedAnimated";
inline constexpr const char* imageDeletedAssetKey = "asset";
// The notification's object: the deleted asset under imageDeletedAssetKey.
using ImageDeletedInfo = std::map<std::string, photos::Asset>;

class ImageCarouselViewController : public ui::PageViewController,
                                    public ui::PageViewControllerDataSource,
                                    public ImageViewerTransitionViewControllerConvertible {
public:
    static constexpr double interPageSpacing = 20;

    ImageCarouselViewController(std::optional<std::vector<photos::Asset>> assets,
                                const std::shared_ptr<ui::ImageView>& sourceView,
                                const std::shared_ptr<ImageDataSource>& imageDataSource,
                                std::shared_ptr<ImageLoader> imageLoader,
                                std::vector<ImageViewerOption> options, int initialIndex);
    ~ImageCarouselViewController() override;

    // --- What the pages and the transition reach ---
    const std::shared_ptr<ui::NavigationBar>& navBar();
    const std::shared_ptr<ui::View>& backgroundView();
    const std::shared_ptr<ui::NavigationItem>& navItem();
    const std::shared_ptr<ui::StackView>& bottomBar() const { return m_bottomBar; }

    ImageViewerTheme theme() const { return m_theme; }
    ui::ContentMode imageContentMode() const { return m_imageContentMode; }
    int initialIndex() const { return m_initialIndex; }
    std::shared_ptr<ImageDataSource> imageDatasource() const { return m_imageDatasource.lock(); }
    // The close item (null before the view has loaded).
    const std::shared_ptr<ui::BarButtonItem>& closeItem() const { return m_closeItem; }

    void viewDidLoad() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    // --- Actions ---
    void dismissViewer();
    void diTapRightNavBarItem();
    void deleteCurrentImagessss();
    void shareCurrentImage();

    // PageViewControllerDataSource
    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&,
                                               ui::ViewController& page) override;
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&,
                                              ui::ViewController& page) override;

    // ImageViewerTransitionViewControllerConvertible
    std::shared_ptr<ui::ImageView> transitionSourceView() const override;
    std::shared_ptr<ui::ImageView> transitionTargetView() const override;

private:
    void setupNavigationBar();
    void applyOptions();
    void setupBottomBar();
    void buildBottomBar();
    // The page on screen when it is an ImageViewerController.
    std::shared_ptr<ImageViewerController> currentPage() const;
    ui::ViewControllerPtr makePage(int index, const std::shared_ptr<ImageLoader>& loader) const;

    std::weak_ptr<ui::ImageView> m_initialSourceView;
    std::weak_ptr<ImageDataSource> m_imageDatasource;
    std::optional<std::vector<photos::Asset>> m_assets;
    std::shared_ptr<ImageLoader> m_imageLoader;
    int m_initialIndex = 0;
    ImageViewerTheme m_theme = ImageViewerTheme::light;
    ui::ContentMode m_imageContentMode = ui::ContentMode::scaleAspectFill;
    std::vector<ImageViewerOption> m_options;
    std::function<void(int)> m_onRightNavBarTapped;
    std::shared_ptr<ui::NavigationBar> m_navBar;
    std::shared_ptr<ui::View> m_backgroundView;
    std::shared_ptr<ui::NavigationItem> m_navItem;
    std::shared_ptr<ui::StackView> m_bottomBar;
    std::shared_ptr<ui::BarButtonItem> m_closeItem;
    std::shared_ptr<ImageViewerTransitionPresentationManager> m_imageViewerPresentationDelegate;
};
