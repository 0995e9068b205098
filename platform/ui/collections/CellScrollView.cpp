//===- platform/ui/collections/CellScrollView.cpp - Scrolling lists of reusable cells -===//
#include "platform/ui/collections/CellScrollView.h"

#include "platform/foundation/Console.h"
#include "platform/ui/gestures/Touch.h"

#include <algorithm>

namespace ui {

// Lays the cells out again on every scroll, and passes the scroll view's news on
// to the subclass's delegate.
class CellScrollView::ScrollRelay : public ScrollViewDelegate {
public:
    explicit ScrollRelay(CellScrollView& owner) : m_owner(owner) {}

    void scrollViewDidScroll(ScrollView& view) override {
        // Every scroll marks layout as needed, so the next pass recycles cells that left the
        // bounds and makes the ones that entered, before the subclass's delegate hears of it.
        m_owner.setNeedsLayout();
        if (auto d = m_owner.scrollDelegate())
            d->scrollViewDidScroll(view);
    }
    void scrollViewWillBeginDragging(ScrollView& view) override {
        if (auto d = m_owner.scrollDelegate())
            d->scrollViewWillBeginDragging(view);
    }
    void scrollViewDidEndDragging(ScrollView& view, bool decelerate) override {
        if (auto d = m_owner.scrollDelegate())
            d->scrollViewDidEndDragging(view, decelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override {
        if (auto d = m_owner.scrollDelegate())
            d->scrollViewDidEndDecelerating(view);
    }
    void scrollViewDidEndScrollingAnimation(ScrollView& view) override {
        if (auto d = m_owner.scrollDelegate())
            d->scrollViewDidEndScrollingAnimation(view);
    }

private:
    CellScrollView& m_owner;
};

CellScrollView::CellScrollView(Rect frame)
    : ScrollView(frame), m_relay(std::make_shared<ScrollRelay>(*this)) {
    // The relay takes the scroll view's own delegate slot; the subclass's delegate is reached only
    // through `scrollDelegate()`.
    ScrollView::setDelegate(m_relay);
}

CellScrollView::~CellScrollView() = default;

void CellScrollView::registerCellMaker(CellMaker make, std::string reuseIdentifier) {
    // Registering the same identifier again replaces its maker; cells already waiting in that
    // queue stay.
    m_makers[std::move(reuseIdentifier)] = std::move(make);
}

std::shared_ptr<ReusableCell> CellScrollView::dequeueCell(std::string_view reuseIdentifier) {
    // Each queue hands out the most recently recycled cell first and runs `prepareForReuse` on it.
    // Newly made cells skip that call.
    if (auto queue = m_reuseQueues.find(reuseIdentifier);
        queue != m_reuseQueues.end() && !queue->second.empty()) {
        auto cell = queue->second.back();
        queue->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto maker = m_makers.find(reuseIdentifier);
    // A missing maker, an empty maker and a maker that returns null all end in the console line
    // and a null result.
    auto cell = maker == m_makers.end() || !maker->second ? nullptr : maker->second();
    if (!cell) {
        foundation::consolePrint("could not dequeue a cell with identifier " +
                                 std::string(reuseIdentifier) +
                                 " - register a nib or a class for the identifier");
        return nullptr;
    }
    // Only new cells are stamped, so `recycle` returns each cell to the queue it came from.
    cell->m_reuseIdentifier = std::string(reuseIdentifier);
    return cell;
}

void CellScrollView::loadCountsIfNeeded() const {
    // Counts stay cached until `reloadData` or `deleteCells` resets them. The `const_cast` lets
    // const accessors call the non-const `loadCounts`.
    if (m_counts)
        return;
    auto counts = const_cast<CellScrollView&>(*this).loadCounts();
    // Negative counts become zero: `{3, -2}` is kept as `{3, 0}`.
    for (int& count : counts)
        count = std::max(0, count);
    m_counts = std::move(counts);
}

int CellScrollView::numberOfSections() const {
    loadCountsIfNeeded();
    return static_cast<int>(m_counts->size());
}

int CellScrollView::numberOfItemsIn(int section) const {
    loadCountsIfNeeded();
    // Sections out of range have 0 items rather than failing.
    return section >= 0 && section < static_cast<int>(m_counts->size()) ? (*m_counts)[section] : 0;
}

std::shared_ptr<ReusableCell> CellScrollView::visibleCell(IndexPath indexPath) const {
    auto found = m_visible.find(indexPath);
    return found == m_visible.end() ? nullptr : found->second;
}

std::vector<IndexPath> CellScrollView::visibleIndexPaths() const {
    std::vector<IndexPath> paths;
    for (const auto& [indexPath, cell] : m_visible)
        paths.push_back(indexPath);
    return paths;
}

std::optional<IndexPath> CellScrollView::indexPathOfCell(const ReusableCell& cell) const {
    for (const auto& [indexPath, visible] : m_visible) {
        if (visible.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CellScrollView::indexPathAtPoint(Point point) const {
    // The point becomes a tiny square so the subclass's rect query can answer it; the first item
    // returned wins.
    for (const auto& indexPath : indexPathsInRect(Rect{point, {0.001, 0.001}}))
        return indexPath;
    return std::nullopt;
}

void CellScrollView::recycle(const std::shared_ptr<ReusableCell>& cell) {
    cell->removeFromSuperview();
    // Only the highlight is cleared here; the selected state is reset in `layoutSubviews` when the
    // cell shows again.
    cell->setHighlighted(false);
    m_reuseQueues[cell->m_reuseIdentifier].push_back(cell);
}

void CellScrollView::reloadData() {
    // Counts are dropped first, so the selection filter below asks the data source afresh. For
    // example, if section 0 shrinks from 5 to 3 items, (0, 4) is deselected and (0, 2) stays;
    // paths in vanished sections see 0 items and go too.
    m_counts.reset();
    for (const auto& [indexPath, cell] : m_visible)
        recycle(cell);
    m_visible.clear();
    m_highlighted.reset();
    std::erase_if(m_selected, [this](IndexPath p) { return p.item >= numberOfItemsIn(p.section); });
    invalidateCellLayout();
}

void CellScrollView::invalidateCellLayout() {
    m_layoutValid = false;
    setNeedsLayout();
}

void CellScrollView::deleteCells(const std::vector<IndexPath>& indexPaths) {
    // Maps an old path to its new one: null when the path is deleted, otherwise its item minus the
    // deleted items before it in the same section. Deleting (0, 1) and (0, 3) sends (0, 4) to (0,
    // 2) and (0, 2) to (0, 1), drops (0, 3), and leaves (1, 4) unchanged.
    auto shifted = [&](IndexPath path) -> std::optional<IndexPath> {
        int below = 0;
        for (const auto& gone : indexPaths) {
            if (gone.section != path.section)
                continue;
            if (gone.item == path.item)
                return std::nullopt;
            if (gone.item < path.item)
                ++below;
        }
        return IndexPath{path.section, path.item - below};
    };
    std::map<IndexPath, std::shared_ptr<ReusableCell>> visible;
    for (const auto& [indexPath, cell] : m_visible) {
        if (auto moved = shifted(indexPath))
            visible[*moved] = cell;
        else
            recycle(cell);
    }
    m_visible = std::move(visible);
    std::set<IndexPath> selected;
    for (const auto& indexPath : m_selected) {
        if (auto moved = shifted(indexPath))
            selected.insert(*moved);
    }
    m_selected = std::move(selected);
    m_highlighted.reset();
    m_counts.reset();
    invalidateCellLayout();
}

void CellScrollView::prepareCellLayoutIfNeeded() {
    // Placement is recomputed only after an invalidation or a change of bounds size. Scrolling
    // moves the bounds' origin, not their size, so it reuses the prepared placement.
    if (m_layoutValid && bounds().size == m_preparedSize)
        return;
    loadCountsIfNeeded();
    prepareCellLayout();
    m_preparedSize = bounds().size;
    m_layoutValid = true;
}

void CellScrollView::layoutSubviews() {
    ScrollView::layoutSubviews();
    prepareCellLayoutIfNeeded();
    // The bounds serve as the visible rect in content coordinates.
    const auto wanted = indexPathsInRect(bounds());
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // Unwanted cells are recycled first, so they are already waiting when `makeCell` below
        // dequeues for the newly wanted items.
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& indexPath : wanted) {
        auto cell = visibleCell(indexPath);
        if (!cell) {
            cell = makeCell(indexPath);
            // When the subclass gives no cell, that item stays empty and the pass goes on.
            if (!cell)
                continue;
            m_visible[indexPath] = cell;
            // The selected state is set on entry, because a recycled cell still carries the state
            // of its previous item.
            cell->setSelected(m_selected.contains(indexPath));
            addSubview(cell);
            delegateWillDisplay(*cell, indexPath);
        }
        // Frames are set on every pass, for new and kept cells alike; `cellFrame` must answer for
        // every path that `indexPathsInRect` returned.
        cell->setFrame(*cellFrame(indexPath));
    }
}

void CellScrollView::scrollToClampedOffset(Point offset, bool animated) {
    const Point low = minimumContentOffset();
    const Point high = maximumContentOffset();
    // Taking the max keeps the clamp range valid when the content is smaller than the bounds: with
    // low.y = 0 and high.y = -50 the range is [0, 0].
    offset.x = std::clamp(offset.x, low.x, std::max(low.x, high.x));
    offset.y = std::clamp(offset.y, low.y, std::max(low.y, high.y));
    setContentOffset(offset, animated);
    // Layout is requested so the cells follow the new offset.
    setNeedsLayout();
}

std::vector<IndexPath> CellScrollView::selectedIndexPaths() const {
    return {m_selected.begin(), m_selected.end()};
}

void CellScrollView::selectFromCode(std::optional<IndexPath> indexPath) {
    // Single selection, or a null path, clears every selection first and deselects the visible
    // cells.
    if (!indexPath || !m_allowsMultipleSelection) {
        for (const auto& selected : m_selected) {
            if (auto cell = visibleCell(selected))
                cell->setSelected(false);
        }
        m_selected.clear();
    }
    if (!indexPath)
        return;
    m_selected.insert(*indexPath);
    if (auto cell = visibleCell(*indexPath))
        cell->setSelected(true);
}

void CellScrollView::deselectFromCode(IndexPath indexPath) {
    // A path that was not selected changes nothing.
    if (!m_selected.erase(indexPath))
        return;
    if (auto cell = visibleCell(indexPath))
        cell->setSelected(false);
}

void CellScrollView::setHighlightedItem(std::optional<IndexPath> indexPath) {
    if (m_highlighted == indexPath)
        return;
    if (m_highlighted) {
        if (auto cell = visibleCell(*m_highlighted))
            cell->setHighlighted(false);
    }
    m_highlighted = indexPath;
    if (m_highlighted) {
        if (auto cell = visibleCell(*m_highlighted))
            cell->setHighlighted(true);
    }
}

void CellScrollView::userSelect(IndexPath indexPath) {
    // Holds this view alive while delegate callbacks run, in case one of them drops the last
    // reference to it.
    const auto keepAlive = shared_from_this();
    if (!m_allowsSelection || !delegateShouldSelect(indexPath))
        return;
    // In multiple selection, tapping an already selected item deselects it and sends only
    // didDeselect.
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        deselectFromCode(indexPath);
        delegateDidDeselect(indexPath);
        return;
    }
    if (!m_allowsMultipleSelection) {
        // The loop works on a copy because `deselectFromCode` erases from `m_selected`.
        const auto others = m_selected;
        for (const auto& other : others) {
            if (other == indexPath)
                continue;
            deselectFromCode(other);
            delegateDidDeselect(other);
        }
    }
    m_selected.insert(indexPath);
    if (auto cell = visibleCell(indexPath))
        cell->setSelected(true);
    delegateDidSelect(indexPath);
}

void CellScrollView::touchesBegan(const Touches& touches, const Event&) {
    // Only a single-finger touch highlights; any other count leaves the highlight as it was.
    if (touches.size() != 1)
        return;
    setHighlightedItem(indexPathAtPoint(touches.front()->location(this)));
}

void CellScrollView::touchesEnded(const Touches& touches, const Event&) {
    // The highlight is saved and cleared before selecting, so the cell ends unhighlighted even
    // when the selection is refused.
    auto highlighted = m_highlighted;
    setHighlightedItem(std::nullopt);
    if (!highlighted || touches.empty())
        return;
    // The item is selected only when the finger lifts over the same item it landed on; lifting
    // elsewhere just clears the highlight.
    if (indexPathAtPoint(touches.front()->location(this)) == highlighted)
        userSelect(*highlighted);
}

void CellScrollView::touchesCancelled(const Touches&, const Event&) {
    setHighlightedItem(std::nullopt);
}

} // namespace ui
