/*
 * Builds the loading overlay in two steps: the constructor makes an empty view with a zero frame,
 * and make() then loads the nib into it, so only an overlay made by make() has content.
 */
#include "ads/AdForwardView.h"

#include "platform/foundation/Check.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/SelfPointers.h"

std::shared_ptr<AdForwardView> AdForwardView::make() {
    auto overlay = std::make_shared<AdForwardView>();
    overlay->loadViewFromNib();
    return overlay;
}

AdForwardView::AdForwardView() : ui::View(graphics::Rect{}) {
}

void AdForwardView::loadViewFromNib() {
    const auto nib = ui::Nib::named("AdForwardView");
    // The overlay is the nib's owner, which is how LoadingMessage gets connected; a missing nib
    // counts as zero views.
    const auto views = nib ? nib->instantiate(foundation::strongSelf(this))
                           : std::vector<std::shared_ptr<ui::View>>{};
    if (views.empty())
        foundation::consolePrint("failed to load nib AdForwardView");
    // The nib is part of the bundle: without it the build is broken, not the run.
    VELMORA_CHECK(!views.empty(), "the AdForwardView nib is part of the bundle");
    const auto& content = views.front();
    content->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    // The bounds are still zero here; the autoresizing mask keeps the content matching the overlay
    // once the overlay is sized.
    content->setFrame(bounds());
    addSubview(content);
}
