//===- platform/ui/collections/CollectionViewCell.h - One item of a collection view -===//
//
// A collection view's cell (see ReusableCell.h for content, states and reuse).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/ReusableCell.h"

namespace ui {

class CollectionViewCell : public ReusableCell {
public:
    using ReusableCell::ReusableCell;
};

} // namespace ui
