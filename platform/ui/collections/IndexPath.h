//===- platform/ui/collections/IndexPath.h - The place of an item in a list -===//
#pragma once

#include <compare>

namespace ui {

// A section and an item (a row, for tables) within it, both from 0.
struct IndexPath {
    int section = 0;
    int item = 0;
    int row() const { return item; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
