//===- platform/ui/controllers/PresentationController.cpp - Where presented views stand -===//
#include "platform/ui/controllers/PresentationController.h"

#include "platform/ui/views/View.h"

#include <algorithm>

namespace ui {

// Both controllers are held weakly, so the accessors answer null once either one is released.
PresentationController::PresentationController(const std::shared_ptr<ViewController>& presented,
                                               const std::shared_ptr<ViewController>& presenting)
    : m_presented(presented), m_presenting(presenting) {
}

std::shared_ptr<View> PresentationController::presentedView() const {
    auto presented = presentedViewController();
    return presented ? presented->view() : nullptr;
}

// The frame is empty without a container or a presented controller. Otherwise it sits at the
// container's origin: a 375x667 container with the default size gives (0, 0, 375, 667).
graphics::Rect PresentationController::frameOfPresentedViewInContainerView() const {
    auto container = containerView();
    auto presented = presentedViewController();
    if (!container || !presented)
        return {};
    return Rect{{0, 0}, sizeForChildContentContainer(*presented, container->bounds().size)};
}

graphics::Size
PresentationController::sizeForChildContentContainer(const ViewController&,
                                                     graphics::Size parentSize) const {
    return parentSize;
}

void PresentationController::containerViewWillLayoutSubviews() {
    auto view = presentedView();
    // The presented view is given a frame only while it is a direct subview of the container.
    if (view && view->superview() == containerView())
        view->setFrame(frameOfPresentedViewInContainerView());
}

graphics::Rect PopoverPresentationController::frameOfPresentedViewInContainerView() const {
    auto container = containerView();
    if (!container)
        return {};
    const Rect bounds = container->bounds();
    // Preferred height 200 in a 667-high container gives (0, 467, width, 200). A height above 667
    // is clamped to the full bounds.
    if (m_preferredHeight <= 0)
        return bounds;
    const double height = std::min(m_preferredHeight, bounds.height());
    return Rect::make(0, bounds.height() - height, bounds.width(), height);
}

} // namespace ui
