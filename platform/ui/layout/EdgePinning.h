//===- platform/ui/layout/EdgePinning.h - Tying a view to its superview's edges -===//
//
// `pinToSuperview` makes a view follow its superview's edges at the given
// insets (a positive value is an inset on every side): it stops the view's
// autoresizing mask from being translated and activates four constraints —
// view.top = superview.top + top, view.leading = superview.leading + leading,
// superview.bottom = view.bottom + bottom, superview.trailing = view.trailing +
// trailing. The constraints are not returned. Without a superview nothing
// changes at all, not even the autoresizing flag.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace ui {

class View;

void pinToSuperview(View& view, double top, double leading, double bottom, double trailing);

} // namespace ui
