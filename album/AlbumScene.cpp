//===- album/AlbumScene.cpp - The scene "AlbumVC" -------------------------===//
//
// White ground; the grid (vertical flow layout, no section insets) runs from
// the top of the screen, under the navigation bar, down to the banner
// container, which sits on the home-indicator area across the whole width,
// 60 points high (its height is the banner's at creation, so it is placed by
// frame and known before the first layout). The empty state (AlbumEmptyState.h)
// lies over the grid below the navigation bar, hidden until the album has
// nothing to show.
//
//===----------------------------------------------------------------------===//
#include "album/AlbumEmptyState.h"
#include "album/AlbumImageCell.h"
#include "album/AlbumScenes.h"
#include "album/AlbumVC.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"

namespace {

constexpr double bannerContainerHeight = 60;
constexpr double homeIndicatorHeight = 34;

std::shared_ptr<ui::View> buildAlbum(ui::ViewController& controller) {
    auto& screen = static_cast<AlbumVC&>(controller);
    auto self = foundation::strongSelf(&screen);
    const graphics::Rect bounds = ui::Screen::main().bounds();

    auto root = std::make_shared<ui::View>(bounds);
    root->setBackgroundColor(graphics::Color::white());

    auto container = std::make_shared<ui::View>(
        graphics::Rect::make(0, bounds.height() - homeIndicatorHeight - bannerContainerHeight,
                             bounds.width(), bannerContainerHeight));
    container->setAutoresizingMask(ui::flexibleWidth | ui::flexibleTopMargin);
    root->addSubview(container);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::vertical;
    auto grid = std::make_shared<ui::CollectionView>(graphics::Rect{}, layout);
    grid->setBackgroundColor(graphics::Color::white());
    grid->registerClass([] { return AlbumImageCell::make(); }, "AlbumImageCell");
    root->addSubview(grid);
    grid->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        grid->topAnchor().constraintEqualTo(root->topAnchor()),
        grid->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        grid->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        grid->bottomAnchor().constraintEqualTo(container->topAnchor()),
    });
    grid->setDataSource(self);
    grid->setDelegate(self);

    auto emptyState = AlbumEmptyState::make();
    emptyState->setHidden(true);
    root->addSubview(emptyState);
    emptyState->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        emptyState->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->topAnchor()),
        emptyState->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        emptyState->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        emptyState->bottomAnchor().constraintEqualTo(container->topAnchor()),
    });

    screen.collectionView = grid;
    screen.bannerAdViewContainer = container;
    screen.emptyStateView = emptyState;
    screen.connectOutlet("collectionView", grid);
    screen.connectOutlet("bannerAdViewContainer", container);
    return root;
}

} // namespace

ui::Storyboard::Scene album::albumScene() {
    return {[](ui::Storyboard&) { return std::make_shared<AlbumVC>(); }, buildAlbum};
}
