//===- platform/ui/collections/TypedCellScrollView.h - Cell views' public cell names -===//
//
// The cell registration, dequeuing and lookup that collection views and
// table views both offer, typed for the view's own cell class. The work is
// CellScrollView's; this layer only converts between `ReusableCell` and
// `Cell`. Cells registered and made for the view are always `Cell`s.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CellScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

template <typename Cell> class TypedCellScrollView : public CellScrollView {
public:
    using CellScrollView::CellScrollView;

    void registerClass(std::function<std::shared_ptr<Cell>()> make, std::string reuseIdentifier) {
        registerCellMaker(std::move(make), std::move(reuseIdentifier));
    }
    template <typename Subclass> void registerClass(std::string reuseIdentifier) {
        registerClass([] { return std::make_shared<Subclass>(); }, std::move(reuseIdentifier));
    }
    // The nib's first top-level view that is a `Cell` becomes each new cell.
    void registerNib(std::shared_ptr<Nib> nib, std::string reuseIdentifier) {
        if (nib)
            registerCellMaker(cellMakerFromNib<Cell>(std::move(nib)), std::move(reuseIdentifier));
    }
    // A waiting cell of that identifier, else a new one; null, with a console line, for an
    // identifier nothing was registered for.
    std::shared_ptr<Cell> dequeueReusableCell(std::string_view reuseIdentifier, IndexPath) {
        return std::static_pointer_cast<Cell>(dequeueCell(reuseIdentifier));
    }
    template <typename Subclass>
    std::shared_ptr<Subclass> dequeueReusableCell(std::string_view reuseIdentifier,
                                                  IndexPath indexPath) {
        return std::dynamic_pointer_cast<Subclass>(dequeueReusableCell(reuseIdentifier, indexPath));
    }

    std::vector<std::shared_ptr<Cell>> visibleCells() const {
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& [indexPath, cell] : visibleCellMap())
            cells.push_back(std::static_pointer_cast<Cell>(cell));
        return cells;
    }
    std::optional<IndexPath> indexPathForCell(const Cell& cell) const {
        return indexPathOfCell(cell);
    }

protected:
    // The cell on screen for the item, or null.
    std::shared_ptr<Cell> visibleCellAt(IndexPath indexPath) const {
        return std::static_pointer_cast<Cell>(visibleCell(indexPath));
    }
};

} // namespace ui
