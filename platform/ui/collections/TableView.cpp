//===- platform/ui/collections/TableView.cpp - A vertical list of rows ----===//
#include "platform/ui/collections/TableView.h"

#include <algorithm>

namespace ui {

TableView::TableView(Rect frame) : TypedCellScrollView(frame) {
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    m_dataSource = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    m_delegate = std::move(delegate);
    invalidateCellLayout();
}

void TableView::setRowHeight(double height) {
    // Negative heights become 0. The layout is invalidated so the next layout uses the new height.
    m_rowHeight = std::max(0.0, height);
    invalidateCellLayout();
}

std::vector<int> TableView::loadCounts() {
    std::vector<int> counts;
    // With no data source, the result is empty, meaning zero sections.
    if (auto source = m_dataSource.lock()) {
        const int sections = source->numberOfSections(*this);
        for (int section = 0; section < sections; ++section)
            counts.push_back(source->numberOfRows(*this, section));
    }
    return counts;
}

void TableView::prepareCellLayout() {
    // Rows are pushed in section-then-row order with growing tops. The binary searches in
    // `cellFrame` and `indexPathsInRect` rely on this order. Example: with rowHeight 44 and a
    // delegate answering 60 for row 1, the tops are 0, 44 and 104.
    m_rows.clear();
    // Every row spans the width taken here, and the content width equals it until the next layout.
    m_rowWidth = bounds().width();
    auto d = delegate();
    double top = 0;
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRows(section); ++row) {
            const IndexPath indexPath{section, row};
            const double asked =
                d ? d->heightForRow(*this, indexPath).value_or(m_rowHeight) : m_rowHeight;
            // Negative heights from the delegate become 0. Such rows keep their place, but
            // `indexPathsInRect` never reports them.
            const double height = std::max(0.0, asked);
            m_rows.push_back({indexPath, top, height});
            top += height;
        }
    }
    setContentSize({m_rowWidth, top});
}

std::optional<Rect> TableView::cellFrame(IndexPath indexPath) const {
    // A binary search by index path, which is valid because `m_rows` is sorted.
    auto found = std::lower_bound(m_rows.begin(), m_rows.end(), indexPath,
                                  [](const Row& row, IndexPath p) { return row.indexPath < p; });
    if (found == m_rows.end() || found->indexPath != indexPath)
        return std::nullopt;
    return Rect::make(0, found->top, m_rowWidth, found->height);
}

std::vector<IndexPath> TableView::indexPathsInRect(Rect rect) const {
    std::vector<IndexPath> paths;
    // A rectangle lying wholly left or right of the rows meets none of them.
    if (rect.maxX() <= 0 || rect.minX() >= m_rowWidth)
        return paths;
    // Rows are sorted by their top edge: skip those ending above the rectangle.
    auto row = std::partition_point(m_rows.begin(), m_rows.end(),
                                    [&](const Row& r) { return r.top + r.height <= rect.minY(); });
    // Stops at the first row that starts at or below the rectangle's bottom. Example: with 44-tall
    // rows and a rect from y 50 to 100, row 0 is skipped (it ends at 44), rows 1 (44 to 88) and 2
    // (88 to 132) are taken, and row 3 (top 132) ends the loop.
    for (; row != m_rows.end() && row->top < rect.maxY(); ++row) {
        if (row->height > 0)
            paths.push_back(row->indexPath);
    }
    return paths;
}

std::shared_ptr<ReusableCell> TableView::makeCell(IndexPath indexPath) {
    auto source = m_dataSource.lock();
    return source ? source->cellForRow(*this, indexPath) : nullptr;
}

bool TableView::delegateShouldSelect(IndexPath indexPath) {
    auto d = delegate();
    return !d || d->shouldSelectRow(*this, indexPath);
}

void TableView::delegateDidSelect(IndexPath indexPath) {
    if (auto d = delegate())
        d->didSelectRow(*this, indexPath);
}

void TableView::delegateDidDeselect(IndexPath indexPath) {
    if (auto d = delegate())
        d->didDeselectRow(*this, indexPath);
}

void TableView::delegateWillDisplay(ReusableCell& cell, IndexPath indexPath) {
    if (auto d = delegate())
        d->willDisplayCell(*this, static_cast<TableViewCell&>(cell), indexPath);
}

void TableView::scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
    // The layout is refreshed first, so `cellFrame` reflects the current counts and heights.
    prepareCellLayoutIfNeeded();
    auto frame = cellFrame(indexPath);
    // `none` returns here, before the switch, and leaves the offset unchanged.
    if (!frame || position == TableViewScrollPosition::none)
        return;
    const double height = bounds().height();
    Point offset = contentOffset();
    // Only y changes; x keeps the current offset. Example: for `middle`, a row from 88 to 132 in a
    // view 400 tall gives 110 - 200 = -90.
    switch (position) {
    case TableViewScrollPosition::none:
    case TableViewScrollPosition::top:
        offset.y = frame->minY();
        break;
    case TableViewScrollPosition::middle:
        offset.y = frame->midY() - height / 2;
        break;
    case TableViewScrollPosition::bottom:
        offset.y = frame->maxY() - height;
        break;
    }
    scrollToClampedOffset(offset, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    const auto selected = selectedIndexPaths();
    if (selected.empty())
        return std::nullopt;
    // The first entry of `selectedIndexPaths`, in whatever order it returns them.
    return selected.front();
}

void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated,
                          TableViewScrollPosition position) {
    // The selection changes first. A null index path scrolls nowhere.
    selectFromCode(indexPath);
    if (indexPath)
        scrollToRow(*indexPath, position, animated);
}

} // namespace ui
