//===- album/ImageCarouselViewController.cpp - The paging full-screen image viewer -===//
#include "album/ImageCarouselViewController.h"

#include "album/CustomPhotoAlbum.h"
#include "album/ImageViewerController.h"
#include "album/ImageViewerTransitionPresentationManager.h"
#include "album/ViewerChrome.h"
#include "common/AlertController.h"
#include "common/HouseStyle.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/StackView.h"

#include <cmath>

namespace {

// Black for the dark theme, white for any other.
graphics::Color backgroundFor(ImageViewerTheme theme) {
    return theme == ImageViewerTheme::dark ? graphics::Color::black() : graphics::Color::white();
}

} // namespace

// The transition manager is built here from the content mode read from the options, before
// applyOptions runs in viewDidLoad.
ImageCarouselViewController::ImageCarouselViewController(
    std::optional<std::vector<photos::Asset>> assets,
    const std::shared_ptr<ui::ImageView>& sourceView,
    const std::shared_ptr<ImageDataSource>& imageDataSource,
    std::shared_ptr<ImageLoader> imageLoader, std::vector<ImageViewerOption> options,
    int initialIndex)
    : ui::PageViewController(ui::PageTransitionStyle::scroll,
                             ui::PageNavigationOrientation::horizontal, interPageSpacing),
      m_initialSourceView(sourceView), m_imageDatasource(imageDataSource),
      m_assets(std::move(assets)), m_imageLoader(std::move(imageLoader)),
      m_initialIndex(initialIndex), m_options(std::move(options)) {
    // Built here but connected in setupBottomBar, because a controller under construction has no
    // weak link to itself yet.
    buildBottomBar();
    m_imageContentMode = album::contentModeOption(m_options);
    m_imageViewerPresentationDelegate =
        std::make_shared<ImageViewerTransitionPresentationManager>(m_imageContentMode);
    // A custom modal presentation with its own transitioning delegate; capturing the status bar
    // lets preferredStatusBarStyle apply while the viewer is shown.
    setTransitioningDelegate(m_imageViewerPresentationDelegate);
    setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    setModalPresentationCapturesStatusBarAppearance(true);
}

ImageCarouselViewController::~ImageCarouselViewController() {
    // The opening made the thumbnail invisible; a viewer closed on another page
    // never gave it back.
    if (auto source = m_initialSourceView.lock())
        source->setAlpha(1);
}

const std::shared_ptr<ui::NavigationBar>& ImageCarouselViewController::navBar() {
    if (!m_navBar) {
        m_navBar = std::make_shared<ui::NavigationBar>();
        m_navBar->setTranslucent(true);
        // Empty images for background and shadow leave the bar transparent, so only the background
        // colour set in setupNavigationBar shows.
        m_navBar->setBackgroundImage(graphics::Image::withoutBitmap({0, 0}));
        m_navBar->setShadowImage(graphics::Image::withoutBitmap({0, 0}));
    }
    return m_navBar;
}

const std::shared_ptr<ui::View>& ImageCarouselViewController::backgroundView() {
    if (!m_backgroundView) {
        m_backgroundView = std::make_shared<ui::View>();
        // Coloured for the theme at first use; applyOptions colours it again when a Theme option
        // arrives.
        m_backgroundView->setBackgroundColor(backgroundFor(m_theme));
        m_backgroundView->setAlpha(1);
    }
    return m_backgroundView;
}

const std::shared_ptr<ui::NavigationItem>& ImageCarouselViewController::navItem() {
    if (!m_navItem)
        m_navItem = std::make_shared<ui::NavigationItem>();
    return m_navItem;
}

void ImageCarouselViewController::buildBottomBar() {
    auto deleteButton = album::makeViewerBarButton("Delete");
    auto shareButton = album::makeViewerBarButton("Share");
    // Delete first, Share second: setupBottomBar connects the buttons by these positions.
    m_bottomBar = ui::StackView::make({deleteButton, shareButton});
    m_bottomBar->setAxis(ui::LayoutAxis::horizontal);
    m_bottomBar->setDistribution(ui::StackDistribution::fillEqually);
    m_bottomBar->setSpacing(10);
}

void ImageCarouselViewController::viewDidLoad() {
    PageViewController::viewDidLoad();
    const auto& root = view();
    // Pinned to all four edges and sent behind every other view, so the pages and bars sit on top
    // of it.
    root->addSubview(backgroundView());
    ui::pinToSuperview(*backgroundView(), 0, 0, 0, 0);
    root->sendSubviewToBack(backgroundView());

    // Must run before applyOptions, which tints and decorates the close item made here.
    setupNavigationBar();
    applyOptions();
    setupBottomBar();
    setDataSource(foundation::strongSelf(this));

    auto source = imageDatasource();
    // Without a data source, or with an initial index outside its images, the viewer opens with no
    // page.
    if (!source || m_initialIndex < 0 || m_initialIndex >= source->imageCount())
        return;
    setViewControllers({makePage(m_initialIndex, m_imageLoader)},
                       ui::PageNavigationDirection::forward, true);
}

void ImageCarouselViewController::setupNavigationBar() {
    const auto weak = foundation::weakSelf(this);
    m_closeItem = std::make_shared<ui::BarButtonItem>(
        foundation::localizedString("Close", "Close button title"),
        ui::BarButtonItem::Style::plain);
    m_closeItem->setTarget(weak, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->dismissViewer();
    });
    // Both colours are set here; a Theme option later replaces the tint with white or black.
    m_closeItem->setTitleTextAttributes({.color = housestyle::inkOnFill()});
    m_closeItem->setAccessibilityIdentifier("Close");
    navItem()->setLeftBarButtonItem(m_closeItem);
    m_closeItem->setTintColor(housestyle::inkOnFill());

    // The bar starts fully transparent.
    navBar()->setAlpha(0);
    navBar()->setItems({navItem()});
    album::insertNavigationBar(*navBar(), *view());
    navBar()->setBackgroundColor(housestyle::ink().withAlpha(0.5));
}

void ImageCarouselViewController::applyOptions() {
    const auto weak = foundation::weakSelf(this);
    auto rightItemAction = [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->diTapRightNavBarItem();
    };
    // Options are applied in order, so the last one of a kind wins: two Theme options leave the
    // second theme, two right-item options leave the second item and its callback.
    for (const auto& option : m_options) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, ImageViewerOption::Theme>) {
                    m_theme = value.theme;
                    m_closeItem->setTintColor(m_theme == ImageViewerTheme::dark
                                                  ? graphics::Color::white()
                                                  : graphics::Color::black());
                    backgroundView()->setBackgroundColor(backgroundFor(m_theme));
                } else if constexpr (std::is_same_v<T, ImageViewerOption::ContentMode>) {
                    m_imageContentMode = value.mode;
                } else if constexpr (std::is_same_v<T, ImageViewerOption::CloseIcon>) {
                    m_closeItem->setImage(value.image);
                } else if constexpr (std::is_same_v<T, ImageViewerOption::RightNavItemTitle>) {
                    auto item = std::make_shared<ui::BarButtonItem>(
                        value.title, ui::BarButtonItem::Style::plain);
                    item->setTarget(weak, rightItemAction);
                    navItem()->setRightBarButtonItem(item);
                    m_onRightNavBarTapped = value.onTap;
                } else {
                    auto item = std::make_shared<ui::BarButtonItem>(
                        value.image, ui::BarButtonItem::Style::plain);
                    item->setTarget(weak, rightItemAction);
                    navItem()->setRightBarButtonItem(item);
                    m_onRightNavBarTapped = value.onTap;
                }
            },
            option.value);
    }
}

void ImageCarouselViewController::setupBottomBar() {
    // Connected here rather than at creation: a controller under construction has
    // no weak link to itself yet.
    const auto weak = foundation::weakSelf(this);
    // Turns a member function into a button handler that calls it only while the controller still
    // lives.
    auto act = [weak](void (ImageCarouselViewController::*action)()) {
        return [weak, action](ui::Control&, const ui::Event*) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    const auto& buttons = m_bottomBar->arrangedSubviews();
    // Casts both arranged views to controls, as buildBottomBar made them.
    std::static_pointer_cast<ui::Control>(buttons[0])
        ->addTarget(weak, ui::touchUpInside,
                    act(&ImageCarouselViewController::deleteCurrentImagessss));
    std::static_pointer_cast<ui::Control>(buttons[1])
        ->addTarget(weak, ui::touchUpInside, act(&ImageCarouselViewController::shareCurrentImage));
    view()->addSubview(m_bottomBar);
    const graphics::Rect screen = ui::Screen::main().bounds();
    // A 180 x 40 bar, centred horizontally with its centre 60 points above the screen bottom: on
    // an 844-point-high screen the centre is at 784, so the bar spans 764 to 804.
    m_bottomBar->setFrame(graphics::Rect::make(0, 0, 180, 40));
    m_bottomBar->setCenter({screen.width() / 2, std::trunc(screen.height()) - 40 - 20});
}

ui::StatusBarStyle ImageCarouselViewController::preferredStatusBarStyle() const {
    // Light status bar text over the dark theme's black background, the default otherwise.
    return m_theme == ImageViewerTheme::dark ? ui::StatusBarStyle::lightContent
                                             : ui::StatusBarStyle::defaultStyle;
}

ui::ViewControllerPtr
ImageCarouselViewController::makePage(int index, const std::shared_ptr<ImageLoader>& loader) const {
    auto source = imageDatasource();
    if (!source)
        return nullptr;
    // Every call builds a new page for the index; the carousel keeps no pages of its own.
    return std::make_shared<ImageViewerController>(index, source->imageItem(index), loader);
}

ui::ViewControllerPtr ImageCarouselViewController::viewControllerBefore(ui::PageViewController&,
                                                                        ui::ViewController& page) {
    auto* current = dynamic_cast<ImageViewerController*>(&page);
    auto source = imageDatasource();
    // No page before the first: a page at index 0, or one that is not an image viewer page, gives
    // null.
    if (!current || !source || current->index <= 0)
        return nullptr;
    // Neighbouring pages share the current page's loader rather than the one given at
    // construction.
    return makePage(current->index - 1, current->imageLoader);
}

ui::ViewControllerPtr ImageCarouselViewController::viewControllerAfter(ui::PageViewController&,
                                                                       ui::ViewController& page) {
    auto* current = dynamic_cast<ImageViewerController*>(&page);
    auto source = imageDatasource();
    // No page after the last: with five images, page 4 gives null.
    if (!current || !source || current->index >= source->imageCount() - 1)
        return nullptr;
    return makePage(current->index + 1, current->imageLoader);
}

std::shared_ptr<ImageViewerController> ImageCarouselViewController::currentPage() const {
    const auto pages = viewControllers();
    if (pages.empty())
        return nullptr;
    // The page shown is the front of the page controller's list; a page of another type gives
    // null.
    return std::dynamic_pointer_cast<ImageViewerController>(pages.front());
}

std::shared_ptr<ui::ImageView> ImageCarouselViewController::transitionSourceView() const {
    auto page = currentPage();
    // Only the page the viewer opened on has a thumbnail to animate back to; on any other page the
    // closing transition gets none.
    if (!page || page->index != m_initialIndex)
        return nullptr;
    return m_initialSourceView.lock();
}

std::shared_ptr<ui::ImageView> ImageCarouselViewController::transitionTargetView() const {
    auto page = currentPage();
    return page ? page->imageView : nullptr;
}

void ImageCarouselViewController::dismissViewer() {
    dismiss(true);
}

void ImageCarouselViewController::diTapRightNavBarItem() {
    if (!m_onRightNavBarTapped)
        return;
    // Reports the index of the page shown; without a callback or a page the tap does nothing.
    if (auto page = currentPage())
        m_onRightNavBarTapped(page->index);
}

void ImageCarouselViewController::deleteCurrentImagessss() {
    if (!m_assets)
        return;
    auto page = currentPage();
    if (!page || page->index < 0 || page->index >= static_cast<int>(m_assets->size()))
        return;
    // Copied by value, since the delete completes later and m_assets is indexed by page, matching
    // the grid's listAsset order.
    const photos::Asset asset = (*m_assets)[static_cast<std::size_t>(page->index)];
    // The strong reference keeps the viewer alive until the library answers, even if it is closed
    // meanwhile.
    auto self = foundation::strongSelf(this);
    CustomPhotoAlbum::shared().deleteAsset(asset, [self, asset](bool deleted) {
        // Waits on the main queue, where the alert and the dismissal must run; the library answers
        // on its own queue.
        dispatch::mainQueue().sync([&] {
            if (!deleted) {
                AlertController::showAlert("Delete Image", "Failed to delete image!");
                return;
            }
            // The notification is posted only once the viewer has gone, carrying the asset under
            // imageDeletedAssetKey for the grid's observer.
            self->dismiss(true, [asset] {
                auto info = std::make_shared<ImageDeletedInfo>();
                info->emplace(imageDeletedAssetKey, asset);
                foundation::NotificationCenter::defaultCenter().post(
                    imageDeletedAnimatedNotification, info);
            });
        });
    });
}

void ImageCarouselViewController::shareCurrentImage() {
    auto source = imageDatasource();
    auto page = currentPage();
    if (!source || !page)
        return;
    const ImageItem item = source->imageItem(page->index);
    // Only an item of the picture kind that has a picture can be shared; anything else is ignored.
    if (item.kind() != ImageItem::Kind::image || !item.picture())
        return;
    CustomPhotoAlbum::shared().shareImages({item.picture()}, shared_from_this());
}
