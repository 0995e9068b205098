//===- platform/ui/collections/CellScrollView.h - Scrolling lists of reusable cells -===//
//
// The machinery collection views and table views share. Subclasses say where
// each item goes (`prepareCellLayout`, `cellFrame`, `indexPathsInRect`), where
// its counts and cells come from, and whom to tell about selection; this
// class keeps cells only for the items within the visible bounds: as the view
// scrolls, cells leaving the bounds go back to their reuse queue and the
// subclass is asked for the ones arriving, so `dequeueCell` hands out a
// waiting cell before it makes a new one (with the maker registered for the
// reuse identifier).
//
// Cells are (re)made during layout (`layoutIfNeeded`): after `reloadData` or
// `deleteCells`, and while scrolling. `visibleCell` answers only cells that
// are on screen now.
//
// Touches: a finger landing on a cell highlights it; lifting it on the same
// cell selects the item (a single-selection view first deselects the others,
// telling the delegate didDeselect) and tells the delegate didSelect, also
// when the item was already selected. A pan that scrolls cancels the touch.
// Selecting and deselecting from code tells no one.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/IndexPath.h"
#include "platform/ui/collections/ReusableCell.h"
#include "platform/ui/views/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class CellScrollView : public ScrollView {
public:
    using CellMaker = std::function<std::shared_ptr<ReusableCell>()>;

    explicit CellScrollView(Rect frame);
    ~CellScrollView() override;

    int numberOfSections() const;
    // Asks the data source again for everything.
    void reloadData();

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    // The first top-level view of the nib that is a `Cell` becomes each new cell.
    template <typename Cell> static CellMaker cellMakerFromNib(std::shared_ptr<Nib> nib) {
        return [nib]() -> std::shared_ptr<ReusableCell> {
            for (const auto& view : nib->instantiate(nullptr)) {
                if (auto cell = std::dynamic_pointer_cast<Cell>(view))
                    return cell;
            }
            return nullptr;
        };
    }

    // --- For the subclasses' public names ---
    void registerCellMaker(CellMaker make, std::string reuseIdentifier);
    // A waiting cell of that identifier, else a new one; null, with a console line, for an
    // identifier nothing was registered for.
    std::shared_ptr<ReusableCell> dequeueCell(std::string_view reuseIdentifier);
    int numberOfItemsIn(int section) const;
    std::shared_ptr<ReusableCell> visibleCell(IndexPath indexPath) const;
    const std::map<IndexPath, std::shared_ptr<ReusableCell>>& visibleCellMap() const {
        return m_visible;
    }
    std::vector<IndexPath> visibleIndexPaths() const;
    std::optional<IndexPath> indexPathOfCell(const ReusableCell& cell) const;
    std::optional<IndexPath> indexPathAtPoint(Point point) const;
    std::vector<IndexPath> selectedIndexPaths() const;
    // Null deselects everything (single selection replaces the selection).
    void selectFromCode(std::optional<IndexPath> indexPath);
    void deselectFromCode(IndexPath indexPath);
    // The data source has already dropped these items; the ones after them move up.
    void deleteCells(const std::vector<IndexPath>& indexPaths);
    // Prepares the layout when the counts or the size changed since the last time.
    void prepareCellLayoutIfNeeded();
    // Marks the placement stale (a new delegate may answer sizes differently).
    void invalidateCellLayout();
    // Scrolls as near to `offset` as the content allows.
    void scrollToClampedOffset(Point offset, bool animated);

    // --- What the subclass decides ---
    virtual std::vector<int> loadCounts() = 0;
    virtual void prepareCellLayout() = 0;
    virtual std::optional<Rect> cellFrame(IndexPath indexPath) const = 0;
    // The items whose frames meet `rect` (content coordinates), in order.
    virtual std::vector<IndexPath> indexPathsInRect(Rect rect) const = 0;
    virtual std::shared_ptr<ReusableCell> makeCell(IndexPath indexPath) = 0;
    virtual std::shared_ptr<ScrollViewDelegate> scrollDelegate() const = 0;
    virtual bool delegateShouldSelect(IndexPath) { return true; }
    virtual void delegateDidSelect(IndexPath) {}
    virtual void delegateDidDeselect(IndexPath) {}
    virtual void delegateWillDisplay(ReusableCell&, IndexPath) {}

private:
    class ScrollRelay;

    void loadCountsIfNeeded() const;
    void recycle(const std::shared_ptr<ReusableCell>& cell);
    void setHighlightedItem(std::optional<IndexPath> indexPath);
    void userSelect(IndexPath indexPath);

    std::shared_ptr<ScrollRelay> m_relay;
    std::map<std::string, CellMaker, std::less<>> m_makers;
    std::map<std::string, std::vector<std::shared_ptr<ReusableCell>>, std::less<>> m_reuseQueues;
    std::map<IndexPath, std::shared_ptr<ReusableCell>> m_visible;
    std::set<IndexPath> m_selected;
    std::optional<IndexPath> m_highlighted;
    mutable std::optional<std::vector<int>> m_counts;
    bool m_layoutValid = false;
    Size m_preparedSize;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
};

} // namespace ui
