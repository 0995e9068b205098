//===- ads/ContainerCollapse.h - Folding away a slot whose ad failed -------===//
//
// A native or banner slot whose load failed folds its container away over one
// second (squeezed along one axis while it fades) and then hides it, so the
// screen closes the gap instead of showing an empty frame.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/views/View.h"

#include <memory>

enum class CollapseAxis { horizontal, vertical };

namespace ads {

void collapseAdContainer(const std::shared_ptr<ui::View>& container, CollapseAxis axis);

} // namespace ads
