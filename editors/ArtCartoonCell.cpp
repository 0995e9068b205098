/*
 * Builds the style strip's cell in code under a nib name, then has it listen for the style
 * editor's selection notice from the moment it is built until it is destroyed. Each notice carries
 * the selected IndexPath. Every listening cell compares that path with its own `indexPath` and
 * either draws an ink border around its thumbnail or removes it.
 */
#include "editors/ArtCartoonCell.h"

#include "common/HouseStyle.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/layout/EdgePinning.h"

// Stops notices from being delivered to a cell that no longer exists.
ArtCartoonCell::~ArtCartoonCell() {
    foundation::NotificationCenter::defaultCenter().removeObserver(m_selectionObserver);
}

void ArtCartoonCell::registerNib() {
    // The outlet owner is ignored. The factory does by hand what a nib load would do: it builds
    // the subviews, fills the outlet, then calls `awakeFromNib`.
    ui::Nib::registerNib(nibName, [](const std::shared_ptr<ui::OutletOwner>&) {
        auto cell = std::make_shared<ArtCartoonCell>(graphics::Rect::make(0, 0, 70, 70));
        auto thumbnail = std::make_shared<ui::ImageView>();
        thumbnail->setContentMode(ui::ContentMode::scaleAspectFill);
        thumbnail->setClipsToBounds(true);
        thumbnail->setAccessibilityIdentifier("ArtCartoonCell.imageView");
        cell->contentView()->addSubview(thumbnail);
        ui::pinToSuperview(*thumbnail, 0, 0, 0, 0);
        // `imageView` is weak, so this field does not keep the thumbnail alive.
        cell->imageView = thumbnail;
        cell->connectOutlet("imageView", thumbnail);
        cell->awakeFromNib();
        return std::vector<ui::ViewPtr>{cell};
    });
}

void ArtCartoonCell::awakeFromNib() {
    m_selectionObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        DidSelectArtCartoonFilter, nullptr,
        foundation::weakly(this, &ArtCartoonCell::didSelectFilterWithNotification));
}

void ArtCartoonCell::didSelectFilterWithNotification(const foundation::Notification& notification) {
    const auto selected = notification.objectAs<ui::IndexPath>();
    // A notice without an IndexPath, or a cell not yet given one, leaves the border as it is.
    if (!selected || !indexPath)
        return;
    // Every cell hears every notice, so the old cell clears its border in the same pass in which
    // the new one draws its own.
    showSelection(*selected == *indexPath);
}

void ArtCartoonCell::showSelection(bool selected) {
    auto thumbnail = imageView.lock();
    if (!thumbnail)
        return;
    if (selected) {
        thumbnail->layer().setBorderColor(housestyle::ink());
        thumbnail->layer().setBorderWidth(selectionBorderWidth);
    } else {
        // A width of 0 hides the border; the colour is left as it was.
        thumbnail->layer().setBorderWidth(0);
    }
}
