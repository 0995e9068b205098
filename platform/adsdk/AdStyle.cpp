/*
 * Supplies the SDK's fonts and the small "Ad" badge label it puts on ads.
 */
#include "platform/adsdk/AdStyle.h"

#include "platform/ui/views/Label.h"

namespace adsdk::style {

graphics::Font headingFont(double size) {
    // Uses the named face when it can be loaded at this size; otherwise it uses the bold system
    // font at the same size.
    if (auto font = graphics::Font::named("CabinSketch-Bold", size))
        return *font;
    return graphics::Font::system(size, graphics::FontWeight::bold);
}

graphics::Font bodyFont(double size, graphics::FontWeight weight) {
    return graphics::Font::system(size, weight);
}

std::shared_ptr<ui::Label> makeAdBadge() {
    auto badge = std::make_shared<ui::Label>("Ad");
    badge->setFont(bodyFont(10, graphics::FontWeight::bold));
    badge->setTextColor(ink());
    badge->setTextAlignment(graphics::TextAlignment::center);
    badge->setBackgroundColor(badgeYellow());
    badge->layer().setCornerRadius(3);
    // Clipping lets the 3-point corner radius round off the yellow background.
    badge->setClipsToBounds(true);
    badge->setFrame(graphics::Rect::make(0, 0, 22, 14));
    badge->setAccessibilityIdentifier("adsdk.badge");
    return badge;
}

} // namespace adsdk::style
