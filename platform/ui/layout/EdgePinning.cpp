//===- platform/ui/layout/EdgePinning.cpp - Tying a view to its superview's edges -===//
#include "platform/ui/layout/EdgePinning.h"

#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/View.h"

namespace ui {

// With no superview there is nothing to pin to, and the view is left entirely untouched.
void pinToSuperview(View& view, double top, double leading, double bottom, double trailing) {
    auto superview = view.superview();
    if (!superview)
        return;
    // Turned off first so the solver adds no required autoresizing equations that would fight the
    // four edge constraints.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    // For bottom and trailing the superview comes first, so a positive inset places the view's
    // edge inside the superview's.
    LayoutConstraint::activate({
        view.topAnchor().constraintEqualTo(superview->topAnchor(), top),
        view.leadingAnchor().constraintEqualTo(superview->leadingAnchor(), leading),
        superview->bottomAnchor().constraintEqualTo(view.bottomAnchor(), bottom),
        superview->trailingAnchor().constraintEqualTo(view.trailingAnchor(), trailing),
    });
}

} // namespace ui
