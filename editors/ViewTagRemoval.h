//===- editors/ViewTagRemoval.h - Taking tagged overlays off a view --------===//
//
// Screens mark the overlays they put over themselves with a view tag (the
// loading overlay's is 145) and take them away by that tag.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace ui {
class View;
}

namespace editors {

// Removes from their superview those direct subviews of `view` whose tag is `tag`;
// every subview is looked at, deeper views are not.
void removeSubviews(ui::View& view, int tag);

} // namespace editors
