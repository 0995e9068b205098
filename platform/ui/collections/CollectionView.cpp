//===- platform/ui/collections/CollectionView.cpp - Scrolling grids and strips of cells -===//
#include "platform/ui/collections/CollectionView.h"

namespace ui {

// A null layout is replaced by a default flow layout, so `m_layout` is never null and the other
// methods use it without checking.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : TypedCellScrollView(frame),
      m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    m_dataSource = std::move(dataSource);
    // Setting the data source reloads, so section and item counts are asked for again from the new
    // source.
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    m_delegate = std::move(delegate);
    // Only the cell layout is invalidated, because the delegate supplies the item sizes, spacings
    // and insets that `prepare` reads.
    invalidateCellLayout();
}

// One count per section, in section order. If the data source has expired, this returns an empty
// vector, which means zero sections.
std::vector<int> CollectionView::loadCounts() {
    std::vector<int> counts;
    if (auto source = m_dataSource.lock()) {
        const int sections = source->numberOfSections(*this);
        for (int section = 0; section < sections; ++section)
            counts.push_back(source->numberOfItems(*this, section));
    }
    return counts;
}

void CollectionView::prepareCellLayout() {
    // `prepare` must run first, because `contentSize` returns the value that the last `prepare`
    // computed.
    m_layout->prepare(*this);
    setContentSize(m_layout->contentSize());
}

std::optional<Rect> CollectionView::cellFrame(IndexPath indexPath) const {
    return m_layout->frameForItem(indexPath);
}

std::vector<IndexPath> CollectionView::indexPathsInRect(Rect rect) const {
    return m_layout->indexPathsInRect(rect);
}

std::shared_ptr<ReusableCell> CollectionView::makeCell(IndexPath indexPath) {
    auto source = m_dataSource.lock();
    // Gives null when the weak data source has expired.
    return source ? source->cellForItem(*this, indexPath) : nullptr;
}

bool CollectionView::delegateShouldSelect(IndexPath indexPath) {
    auto d = delegate();
    // With no delegate, every item can be selected.
    return !d || d->shouldSelectItem(*this, indexPath);
}

void CollectionView::delegateDidSelect(IndexPath indexPath) {
    if (auto d = delegate())
        d->didSelectItem(*this, indexPath);
}

void CollectionView::delegateDidDeselect(IndexPath indexPath) {
    if (auto d = delegate())
        d->didDeselectItem(*this, indexPath);
}

void CollectionView::delegateWillDisplay(ReusableCell& cell, IndexPath indexPath) {
    if (auto d = delegate())
        d->willDisplayCell(*this, static_cast<CollectionViewCell&>(cell), indexPath);
}

void CollectionView::scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position,
                                  bool animated) {
    // The layout is brought up to date first, so the frame read below matches the current counts
    // and bounds.
    prepareCellLayoutIfNeeded();
    auto frame = m_layout->frameForItem(indexPath);
    // An item that the last prepared layout did not place causes no scrolling.
    if (!frame)
        return;
    const Rect b = bounds();
    Point offset = contentOffset();
    // Each case moves only one axis, and the other axis keeps the current offset. Example: for
    // `centeredVertically`, a frame from y 200 to 260 (midY 230) in bounds 400 tall gives an
    // offset y of 230 - 200 = 30.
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
    // The offset can be negative or past the end of the content here, for example `bottom` for the
    // first item. It is passed on exactly as computed.
    scrollToClampedOffset(offset, animated);
}

void CollectionView::selectItem(std::optional<IndexPath> indexPath, bool animated,
                                CollectionViewScrollPosition position) {
    // The selection changes first. A null index path scrolls nowhere.
    selectFromCode(indexPath);
    if (indexPath)
        scrollToItem(*indexPath, position, animated);
}

} // namespace ui
