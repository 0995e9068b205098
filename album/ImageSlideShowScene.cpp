//===- album/ImageSlideShowScene.cpp - The scene "ImageSlideShowVC" -------===//
//
// Black ground; the zooming scroll view fills the screen and holds the root
// view (sized by its two constraints) with the image view in it; a translucent
// bar with "Close" over the top; "Delete" and "Share" at the bottom, as in the
// paging viewer.
//
//===----------------------------------------------------------------------===//
#include "album/AlbumScenes.h"
#include "album/ImageSlideShowVC.h"
#include "album/ViewerChrome.h"
#include "common/HouseStyle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/StackView.h"

#include <cmath>

namespace {

std::shared_ptr<ui::View> buildImageSlideShow(ui::ViewController& controller) {
    auto& screen = static_cast<ImageSlideShowVC&>(controller);
    const auto weak = foundation::weakSelf(&screen);
    auto self = [weak] {
        return weak.lock();
    };
    const graphics::Rect bounds = ui::Screen::main().bounds();

    auto root = std::make_shared<ui::View>(bounds);
    root->setBackgroundColor(graphics::Color::black());

    auto scrollView = std::make_shared<ui::ScrollView>();
    root->addSubview(scrollView);
    // The scroll view fills the root on all four sides, and its delegate is this controller, so
    // the zoom callbacks below reach `viewForZooming` and `scrollViewDidZoom`.
    ui::pinToSuperview(*scrollView, 0, 0, 0, 0);
    scrollView->setDelegate(weak.lock());
    scrollView->setMinimumZoomScale(ImageSlideShowVC::minimumZoomScale);
    scrollView->setMaximumZoomScale(ImageSlideShowVC::maximumZoomScale);
    // With no automatic inset adjustment, the only content insets are the ones `centreContent`
    // sets.
    scrollView->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setShowsHorizontalScrollIndicator(false);

    // The root view is pinned to the scroll view's edges and given a fixed width and height, so
    // those two constants decide the scrollable content size. They start at 0; `setupView` sets
    // them to the screen width and the scaled picture height.
    auto rootView = std::make_shared<ui::View>();
    scrollView->addSubview(rootView);
    ui::pinToSuperview(*rootView, 0, 0, 0, 0);
    auto width = rootView->widthAnchor().constraintEqualToConstant(0);
    auto height = rootView->heightAnchor().constraintEqualToConstant(0);
    ui::LayoutConstraint::activate({width, height});

    // The image view gets no constraints. `setupView` sets its frame by hand, and the scroll view
    // zooms it.
    auto imageView = std::make_shared<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView->setClipsToBounds(true);
    rootView->addSubview(imageView);

    auto navItem = std::make_shared<ui::NavigationItem>();
    auto close = std::make_shared<ui::BarButtonItem>(
        foundation::localizedString("Close", "Close button title"),
        ui::BarButtonItem::Style::plain);
    close->setTarget(weak, [self](ui::BarButtonItem&) {
        if (auto vc = self())
            vc->didClickClose();
    });
    close->setTitleTextAttributes({.color = housestyle::inkOnFill()});
    close->setTintColor(graphics::Color::white());
    close->setAccessibilityIdentifier("Close");
    navItem->setLeftBarButtonItem(close);
    auto bar = std::make_shared<ui::NavigationBar>();
    // Empty background and shadow images remove the bar's default look, so only the
    // half-transparent ink colour set below shows behind "Close".
    bar->setBackgroundImage(graphics::Image::withoutBitmap({0, 0}));
    bar->setShadowImage(graphics::Image::withoutBitmap({0, 0}));
    bar->setItems({navItem});
    album::insertNavigationBar(*bar, *root);
    bar->setBackgroundColor(housestyle::ink().withAlpha(0.5));

    auto deleteButton = album::makeViewerBarButton("Delete");
    auto shareButton = album::makeViewerBarButton("Share");
    deleteButton->addTarget(weak, ui::touchUpInside, [self](ui::Control&, const ui::Event*) {
        if (auto vc = self())
            vc->didClickDelete();
    });
    shareButton->addTarget(weak, ui::touchUpInside, [self](ui::Control&, const ui::Event*) {
        if (auto vc = self())
            vc->didClickShare();
    });
    auto bottomBar = ui::StackView::make({deleteButton, shareButton});
    bottomBar->setDistribution(ui::StackDistribution::fillEqually);
    bottomBar->setSpacing(10);
    root->addSubview(bottomBar);
    // The bar is 180 x 40, centred across the screen with its centre 60 points above the bottom.
    // On a 390 x 844 screen the centre is (195, 784), so the bar spans y 764 to 804.
    bottomBar->setFrame(graphics::Rect::make(0, 0, 180, 40));
    bottomBar->setCenter({bounds.width() / 2, std::trunc(bounds.height()) - 60});

    // The controller holds these outlets weakly, and the views are kept alive by the tree under
    // `root`. The two constraints and the delete button are handed over directly, not through
    // `connectOutlet`.
    screen.imageView = imageView;
    screen.scrollView = scrollView;
    screen.rootView = rootView;
    screen.widthRootViewConstraint = width;
    screen.heightRootViewConstraint = height;
    screen.deleteButton = deleteButton;
    screen.connectOutlet("imageView", imageView);
    screen.connectOutlet("scrollView", scrollView);
    screen.connectOutlet("rootView", rootView);
    return root;
}

} // namespace

// The scene's factory creates an `ImageSlideShowVC`, which `buildImageSlideShow` relies on for its
// static cast, and presents it full screen.
ui::Storyboard::Scene album::imageSlideShowScene() {
    return {[](ui::Storyboard&) {
                auto screen = std::make_shared<ImageSlideShowVC>();
                screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
                return screen;
            },
            buildImageSlideShow};
}
