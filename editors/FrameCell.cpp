/*
 * Builds the frame strip's 70-point cell with its thumbnail view and keeps it in step with the
 * frame selection. The cell subscribes to "DidSelectFrame" as soon as it is built and unsubscribes
 * in its destructor through the stored token. Each post compares the posted index path with the
 * cell's own and sets or clears the border.
 */
#include "editors/FrameCell.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<FrameCell> FrameCell::makeFromStoryboard() {
    auto cell = std::make_shared<FrameCell>(graphics::Rect::make(0, 0, 70, 70));
    auto image = std::make_shared<ui::ImageView>();
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    // White frames need a ground to be seen on.
    image->setBackgroundColor(graphics::Color{0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1});
    cell->contentView()->addSubview(image);
    // The thumbnail is inset 2 points on every side, so the grey ground shows as a thin edge
    // around it.
    ui::pinToSuperview(*image, 2, 2, 2, 2);
    cell->frameImageView = image;
    cell->connectOutlet("frameImageView", image);
    cell->awakeFromStoryboard();
    return cell;
}

FrameCell::~FrameCell() {
    foundation::NotificationCenter::defaultCenter().removeObserver(m_observation);
}

void FrameCell::awakeFromStoryboard() {
    // The returned token is kept because the destructor needs it to remove this exact observer.
    m_observation = foundation::NotificationCenter::defaultCenter().addObserver(
        DidSelectFrame, nullptr, foundation::weakly(this, &FrameCell::didSelectFilter));
}

void FrameCell::didSelectFilter(const foundation::Notification& notification) {
    const auto selected = notification.objectAs<ui::IndexPath>();
    // If the post has no index path, or the cell has not been given one yet, the current mark is
    // left as it is.
    if (!selected || !indexPath)
        return;
    setMarked(*selected == *indexPath);
}

void FrameCell::setMarked(bool marked) {
    auto image = frameImageView.lock();
    if (!image)
        return;
    if (marked) {
        image->layer().setBorderColor(graphics::Color::black());
        image->layer().setBorderWidth(2);
    } else {
        image->layer().setBorderWidth(0);
    }
}
