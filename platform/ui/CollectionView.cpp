//===- platform/ui/CollectionView.cpp - Scrolling grids and strips of cells -===//
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Console.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Touch.h"

#include <algorithm>

namespace ui {

// Lays the cells out again on every scroll, and passes the scroll view's news on
// to the collection view's delegate.
class CollectionView::ScrollRelay : public ScrollViewDelegate {
public:
    // The relay holds its owner by reference, so it must not be called after the collection view
    // is destroyed.
    explicit ScrollRelay(CollectionView& owner) : m_owner(owner) {}

    void scrollViewDidScroll(ScrollView& view) override {
        // Marking layout as needed on each scroll makes layoutSubviews() recycle the cells that
        // left the bounds and ask for the ones that came in.
        m_owner.setNeedsLayout();
        if (auto d = m_owner.delegate())
            d->scrollViewDidScroll(view);
    }
    void scrollViewWillBeginDragging(ScrollView& view) override {
        if (auto d = m_owner.delegate())
            d->scrollViewWillBeginDragging(view);
    }
    void scrollViewDidEndDragging(ScrollView& view, bool decelerate) override {
        if (auto d = m_owner.delegate())
            d->scrollViewDidEndDragging(view, decelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override {
        if (auto d = m_owner.delegate())
            d->scrollViewDidEndDecelerating(view);
    }
    void scrollViewDidEndScrollingAnimation(ScrollView& view) override {
        if (auto d = m_owner.delegate())
            d->scrollViewDidEndScrollingAnimation(view);
    }

private:
    CollectionView& m_owner;
};

// A null layout is replaced with a default flow layout, so m_layout is not null after
// construction.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame),
      m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()),
      m_relay(std::make_shared<ScrollRelay>(*this)) {
    // The relay takes the scroll view's own delegate slot. The caller's delegate is kept
    // separately in m_delegate and reached through the relay.
    ScrollView::setDelegate(m_relay);
}

CollectionView::~CollectionView() = default;

// Setting a data source reloads at once, dropping the cached counts and the visible cells.
void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    m_dataSource = std::move(dataSource);
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    m_delegate = std::move(delegate);
    // The prepared layout is marked invalid, so the next layout pass prepares it again with the
    // new delegate.
    m_layoutValid = false;
    setNeedsLayout();
}

void CollectionView::registerClass(std::function<std::shared_ptr<CollectionViewCell>()> make,
                                   std::string reuseIdentifier) {
    // Registering an identifier a second time replaces its earlier maker.
    m_makers[std::move(reuseIdentifier)] = std::move(make);
}

void CollectionView::registerNib(std::shared_ptr<Nib> nib, std::string reuseIdentifier) {
    if (!nib)
        return;
    // The maker instantiates the nib on each call and answers its first top-level view that is a
    // CollectionViewCell, or null if there is none.
    registerClass(
        [nib]() -> std::shared_ptr<CollectionViewCell> {
            for (const auto& view : nib->instantiate(nullptr)) {
                if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view))
                    return cell;
            }
            return nullptr;
        },
        std::move(reuseIdentifier));
}

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCell(std::string_view reuseIdentifier, IndexPath) {
    // The most recently recycled cell of the identifier is reused first, after prepareForReuse().
    // The index path plays no part. An unknown identifier, or a maker that answers null, is
    // reported on the console and answers null.
    if (auto queue = m_reuseQueues.find(reuseIdentifier);
        queue != m_reuseQueues.end() && !queue->second.empty()) {
        auto cell = queue->second.back();
        queue->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto maker = m_makers.find(reuseIdentifier);
    auto cell = maker == m_makers.end() ? nullptr : maker->second();
    if (!cell) {
        foundation::consolePrint("could not dequeue a cell with identifier " +
                                 std::string(reuseIdentifier) +
                                 " - register a nib or a class for the identifier");
        return nullptr;
    }
    // New cells are stamped with their identifier so that recycle() files them in the right queue;
    // reused cells already carry it.
    cell->m_reuseIdentifier = std::string(reuseIdentifier);
    return cell;
}

// Counts stay cached until reloadData() or deleteItems() resets them. Negative counts from the
// data source are clamped to zero, and without a data source the cache holds zero sections. The
// const_cast exists because the data source takes a non-const view.
void CollectionView::loadCountsIfNeeded() const {
    if (m_counts)
        return;
    std::vector<int> counts;
    auto source = m_dataSource.lock();
    if (source) {
        auto& self = const_cast<CollectionView&>(*this);
        const int sections = std::max(0, source->numberOfSections(self));
        for (int section = 0; section < sections; ++section)
            counts.push_back(std::max(0, source->numberOfItems(self, section)));
    }
    m_counts = std::move(counts);
}

int CollectionView::numberOfSections() const {
    loadCountsIfNeeded();
    return static_cast<int>(m_counts->size());
}

int CollectionView::numberOfItems(int section) const {
    loadCountsIfNeeded();
    // A section out of range answers 0 items.
    return section >= 0 && section < static_cast<int>(m_counts->size()) ? (*m_counts)[section] : 0;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath indexPath) const {
    auto found = m_visible.find(indexPath);
    return found == m_visible.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [indexPath, cell] : m_visible)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    for (const auto& [indexPath, cell] : m_visible)
        paths.push_back(indexPath);
    return paths;
}

// Cells are compared by identity, and only visible cells are found.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (const auto& [indexPath, visible] : m_visible) {
        if (visible.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point point) const {
    // The layout is asked for the items in a tiny rectangle at the point, and the first one is
    // taken. A point in a gap between items answers nullopt.
    for (const auto& indexPath : m_layout->indexPathsInRect(Rect{point, {0.001, 0.001}}))
        return indexPath;
    return std::nullopt;
}

std::optional<Rect> CollectionView::frameForItem(IndexPath indexPath) const {
    return m_layout->frameForItem(indexPath);
}

// The cell is detached and unhighlighted before it is queued. Its selected state is set again by
// layoutSubviews() when it is next displayed.
void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    m_reuseQueues[cell->m_reuseIdentifier].push_back(cell);
}

void CollectionView::reloadData() {
    m_counts.reset();
    for (const auto& [indexPath, cell] : m_visible)
        recycle(cell);
    m_visible.clear();
    m_highlighted.reset();
    // Selections whose item now lies beyond its section's count are dropped. numberOfItems()
    // rereads the counts from the data source here, since they were just reset.
    std::erase_if(m_selected, [this](IndexPath p) { return p.item >= numberOfItems(p.section); });
    m_layoutValid = false;
    setNeedsLayout();
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) {
    // Answers where a path lands after the deletions: nullopt if the path itself was deleted,
    // otherwise the item minus the deleted items before it in the same section. Deleting items 1
    // and 3 of section 0 moves item 4 to 2 and item 2 to 1.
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
    // Surviving visible cells and selections are carried to their new paths instead of being
    // reloaded; deleted cells are recycled. Counts are reread from the data source at the next
    // layout.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible;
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
    m_layoutValid = false;
    setNeedsLayout();
}

// Counts are loaded before prepare() so the layout can ask for them. The bounds size is recorded
// so a later change of size can be detected.
void CollectionView::prepareLayout() {
    loadCountsIfNeeded();
    m_layout->prepare(*this);
    m_preparedSize = bounds().size;
    m_layoutValid = true;
    setContentSize(m_layout->contentSize());
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The layout is prepared again only when it was invalidated or the bounds size changed; a
    // plain scroll keeps the prepared layout.
    if (!m_layoutValid || bounds().size != m_preparedSize)
        prepareLayout();
    const auto wanted = m_layout->indexPathsInRect(bounds());
    // Cells that are no longer wanted are recycled first, so the data source can dequeue them for
    // incoming items in the same pass.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    auto source = m_dataSource.lock();
    for (const auto& indexPath : wanted) {
        auto cell = cellForItem(indexPath);
        // New cells are asked for only when there is a data source, and a null cell leaves that
        // item empty. Selection state is applied before the cell is added and the delegate's
        // willDisplayCell() is called.
        if (!cell && source) {
            cell = source->cellForItem(*this, indexPath);
            if (!cell)
                continue;
            m_visible[indexPath] = cell;
            cell->setSelected(m_selected.contains(indexPath));
            addSubview(cell);
            if (auto d = delegate())
                d->willDisplayCell(*this, *cell, indexPath);
        }
        // Every wanted cell, old or new, gets its current frame, so cells follow a changed layout.
        if (cell)
            cell->setFrame(*m_layout->frameForItem(indexPath));
    }
}

void CollectionView::scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position,
                                  bool animated) {
    // The layout is prepared first so that frames are current even before the first layout pass.
    // An item without a frame returns without scrolling.
    if (!m_layoutValid || bounds().size != m_preparedSize)
        prepareLayout();
    auto frame = m_layout->frameForItem(indexPath);
    if (!frame)
        return;
    const Rect b = bounds();
    Point offset = contentOffset();
    // Each position moves one axis only. For an item spanning y 400 to 500 and bounds 300 high,
    // centeredVertically gives 450 - 150 = 300.
    switch (position) {
    case CollectionViewScrollPosition::none:
        return;
    case CollectionViewScrollPosition::top:
        offset.y = frame->minY();
        break;
    case CollectionViewScrollPosition::centeredVertically:
        offset.y = frame->midY() - b.height() / 2;
        break;
    case CollectionViewScrollPosition::bottom:
        offset.y = frame->maxY() - b.height();
        break;
    case CollectionViewScrollPosition::left:
        offset.x = frame->minX();
        break;
    case CollectionViewScrollPosition::centeredHorizontally:
        offset.x = frame->midX() - b.width() / 2;
        break;
    case CollectionViewScrollPosition::right:
        offset.x = frame->maxX() - b.width();
        break;
    }
    // The offset is clamped to the scrollable range. std::max keeps the upper bound at or above
    // the lower one, so content smaller than the view pins the offset to low.
    const Point low = minimumContentOffset();
    const Point high = maximumContentOffset();
    offset.x = std::clamp(offset.x, low.x, std::max(low.x, high.x));
    offset.y = std::clamp(offset.y, low.y, std::max(low.y, high.y));
    setContentOffset(offset, animated);
    setNeedsLayout();
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return {m_selected.begin(), m_selected.end()};
}

void CollectionView::selectItem(std::optional<IndexPath> indexPath, bool animated,
                                CollectionViewScrollPosition position) {
    // A null path or single-selection mode clears every selection first. Unlike userSelect(), no
    // delegate calls are made here.
    if (!indexPath || !m_allowsMultipleSelection) {
        for (const auto& selected : m_selected) {
            if (auto cell = cellForItem(selected))
                cell->setSelected(false);
        }
        m_selected.clear();
    }
    if (!indexPath)
        return;
    m_selected.insert(*indexPath);
    if (auto cell = cellForItem(*indexPath))
        cell->setSelected(true);
    scrollToItem(*indexPath, position, animated);
}

void CollectionView::deselectItem(IndexPath indexPath, bool) {
    // The animated flag is ignored, and a path that is not selected changes nothing.
    if (!m_selected.erase(indexPath))
        return;
    if (auto cell = cellForItem(indexPath))
        cell->setSelected(false);
}

void CollectionView::setHighlightedItem(std::optional<IndexPath> indexPath) {
    // Only visible cells are unhighlighted or highlighted; the stored path changes either way.
    if (m_highlighted == indexPath)
        return;
    if (m_highlighted) {
        if (auto cell = cellForItem(*m_highlighted))
            cell->setHighlighted(false);
    }
    m_highlighted = indexPath;
    if (m_highlighted) {
        if (auto cell = cellForItem(*m_highlighted))
            cell->setHighlighted(true);
    }
}

void CollectionView::userSelect(IndexPath indexPath) {
    // Holding a shared pointer keeps the view alive through delegate callbacks that might release
    // it.
    auto self = std::static_pointer_cast<CollectionView>(shared_from_this());
    auto d = delegate();
    if (!m_allowsSelection || (d && !d->shouldSelectItem(*this, indexPath)))
        return;
    // In multiple-selection mode, tapping a selected item toggles it off and reports
    // didDeselectItem(). In single mode, tapping the selected item again reports didSelectItem()
    // once more.
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        deselectItem(indexPath, false);
        if (d)
            d->didDeselectItem(*this, indexPath);
        return;
    }
    if (!m_allowsMultipleSelection) {
        // The set is copied because deselectItem() erases from m_selected during the loop. Each
        // other item gets its own didDeselectItem() before didSelectItem().
        const auto others = m_selected;
        for (const auto& other : others) {
            if (other == indexPath)
                continue;
            deselectItem(other, false);
            if (d)
                d->didDeselectItem(*this, other);
        }
    }
    m_selected.insert(indexPath);
    if (auto cell = cellForItem(indexPath))
        cell->setSelected(true);
    if (d)
        d->didSelectItem(*this, indexPath);
}

void CollectionView::touchesBegan(const Touches& touches, const Event&) {
    // Only single-touch gestures highlight; a multi-touch leaves the highlight as it was.
    if (touches.size() != 1)
        return;
    setHighlightedItem(indexPathForItem(touches.front()->location(this)));
}

void CollectionView::touchesEnded(const Touches& touches, const Event&) {
    auto highlighted = m_highlighted;
    // The highlight is cleared in every case. The item is selected only if the touch ends on the
    // item it highlighted, so dragging off cancels the tap.
    setHighlightedItem(std::nullopt);
    if (!highlighted || touches.empty())
        return;
    if (indexPathForItem(touches.front()->location(this)) == highlighted)
        userSelect(*highlighted);
}

void CollectionView::touchesCancelled(const Touches&, const Event&) {
    setHighlightedItem(std::nullopt);
}

} // namespace ui
