//===- effects/FilterChainBuilders.h - Planning a filter's default chain ---===//
//
// A catalogue filter's default chain is decided once (`planChain`) and then
// connected to a still picture or to the camera by `FilterDataModel::apply`. The
// plan makes the operations and the texture picture but connects nothing; the
// order of its decisions is the one FilterDataModel.h lists.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/CatalogueRecords.h"
#include "effects/FilterOperationFactory.h"
#include "platform/filters/OperationGroup.h"
#include "platform/filters/PictureInput.h"

#include <memory>
#include <optional>

struct ChainPlan {
    enum class Shape {
        straight,     // source → sink
        beforeOnly,   // source → before → sink (no blend, or its texture is missing)
        unknownBlend, // a blend of another name: nothing runs
        blended,      // source → before → blend ← texture, → after → sink
    };
    Shape shape = Shape::straight;
    std::shared_ptr<filters::OperationGroup> before;
    // Made whenever the after list has operations, used only by `blended`.
    std::shared_ptr<filters::OperationGroup> after;
    FilterOperation blend;
    std::shared_ptr<filters::PictureInput> texture;
};

namespace effects {

ChainPlan planChain(const std::optional<DefaultFilters>& defaultFilters);

// For a `blended` plan: before group → blend (its first input), texture → blend
// (its second), then the blend into the after group and on to `sink`, or
// straight into `sink` without an after group.
void connectBlend(const ChainPlan& plan, const std::shared_ptr<filters::ImageConsumer>& sink);

} // namespace effects
