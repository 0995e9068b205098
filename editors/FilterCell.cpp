/*
 * Manages the selection overlay of a filter thumbnail. The overlay is found again only by its tag
 * among the content view's direct subviews, so showing, hiding and the check all rely on
 * SelectedLayerTag. The first item's overlay is cached in the cell. Every other item gets a new
 * overlay, with a freshly started animation, each time it is shown.
 */
#include "editors/FilterCell.h"

#include "platform/components/animation/AnimationView.h"
#include "platform/ui/animation/Animation.h"

const std::shared_ptr<ui::View>& FilterCell::SelectedLayerOriginal() {
    if (!m_selectedLayerOriginal) {
        // The overlay is sized to the cell's bounds at first use and is not resized afterwards.
        m_selectedLayerOriginal = std::make_shared<ui::View>(bounds());
        m_selectedLayerOriginal->setTag(SelectedLayerTag);
        m_selectedLayerOriginal->setBackgroundColor(graphics::Color{0, 0, 0, 0.3});
    }
    return m_selectedLayerOriginal;
}

bool FilterCell::hasSelectedLayer() {
    for (const auto& subview : contentView()->subviews()) {
        if (subview->tag() == SelectedLayerTag)
            return true;
    }
    return false;
}

void FilterCell::showSelectedLayer() {
    if (hasSelectedLayer())
        return;
    // A cell with no indexPath counts as not the first item.
    const bool firstItem = indexPath && indexPath->item == 0;
    auto overlay = firstItem ? SelectedLayerOriginal() : makeTuneSelectedLayer();
    overlay->setAlpha(0);
    contentView()->addSubview(overlay);
    ui::animate(fadeDuration, [&] { overlay->setAlpha(1); });
}

void FilterCell::hideSelectedLayer() {
    std::shared_ptr<ui::View> overlay;
    for (const auto& subview : contentView()->subviews()) {
        if (subview->tag() == SelectedLayerTag) {
            overlay = subview;
            break;
        }
    }
    // With no tagged subview there is nothing to hide.
    if (!overlay)
        return;
    overlay->setAlpha(1);
    // The completion holds its own reference to the overlay and removes it whatever the finished
    // flag says.
    ui::animate(
        fadeDuration, [&] { overlay->setAlpha(0); },
        [overlay](bool) { overlay->removeFromSuperview(); });
}

std::shared_ptr<ui::View> FilterCell::makeTuneSelectedLayer() {
    const auto cellBounds = bounds();
    auto overlay = std::make_shared<ui::View>(cellBounds);
    overlay->setTag(SelectedLayerTag);
    overlay->setBackgroundColor(graphics::Color{1, 1, 1, 0.6});
    overlay->layer().setBorderColor(graphics::Color::black());
    overlay->layer().setBorderWidth(2);

    auto icon = std::make_shared<components::AnimationView>("TuneAnimatedIcon");
    // The icon is half the cell in each direction and centred: a 70 × 70 cell gives a 35 × 35 icon
    // at (17.5, 17.5).
    const double width = cellBounds.size.width / 2, height = cellBounds.size.height / 2;
    icon->setFrame(graphics::Rect::make((cellBounds.size.width - width) / 2,
                                        (cellBounds.size.height - height) / 2, width, height));
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    icon->setLoopMode(components::LottieLoopMode::playOnce);
    icon->setAccessibilityIdentifier("TuneAnimatedIcon");
    overlay->addSubview(icon);
    icon->play();
    return overlay;
}
