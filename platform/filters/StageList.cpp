//===- platform/filters/StageList.cpp - The per-pixel stages a frame still owes ===//

#include "platform/filters/StageList.h"

namespace filters {

StageList StageList::appending(PointStage stage) const {
    StageList result = *this;
    result.m_stages[static_cast<std::size_t>(result.m_count++)] = std::move(stage);
    return result;
}

} // namespace filters
