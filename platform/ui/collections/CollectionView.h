//===- platform/ui/collections/CollectionView.h - Scrolling grids and strips of cells -===//
//
// A collection view shows the items its data source counts, as cells the data
// source configures, where its flow layout places them (see
// CollectionViewFlowLayout.h). Cells, reuse, visibility and touches work as
// CellScrollView.h describes; `dequeueReusableCell` makes new cells from the
// class or nib registered for the reuse identifier (see TypedCellScrollView.h
// for the cell names it shares with table views).
//
// Changes show at once; `animated` only moves the content offset smoothly.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CollectionViewCell.h"
#include "platform/ui/collections/CollectionViewFlowLayout.h"
#include "platform/ui/collections/TypedCellScrollView.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    // Typically dequeues a cell and configures it.
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath) = 0;
};

// The collection view's delegate, its flow layout's delegate and its scroll view's
// delegate in one. Every answer is optional: absent keeps the layout's own value.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldSelectItem(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItem(CollectionView&, IndexPath) {}
    virtual void didDeselectItem(CollectionView&, IndexPath) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}

    virtual std::optional<graphics::Size> sizeForItem(CollectionView&,
                                                      const CollectionViewFlowLayout&, IndexPath) {
        return std::nullopt;
    }
    virtual std::optional<double>
    minimumLineSpacing(CollectionView&, const CollectionViewFlowLayout&, int /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<double>
    minimumInteritemSpacing(CollectionView&, const CollectionViewFlowLayout&, int /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<graphics::EdgeInsets>
    insetForSection(CollectionView&, const CollectionViewFlowLayout&, int /*section*/) {
        return std::nullopt;
    }
};

// Where scrolling to an item puts it.
enum class CollectionViewScrollPosition {
    none,
    top,
    centeredVertically,
    bottom,
    left,
    centeredHorizontally,
    right,
};

class CollectionView : public TypedCellScrollView<CollectionViewCell> {
public:
    CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const {
        return m_layout;
    }
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // --- Items ---
    int numberOfItems(int section) const { return numberOfItemsIn(section); }
    // The cell on screen for the item, or null.
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath indexPath) const {
        return visibleCellAt(indexPath);
    }
    std::vector<IndexPath> indexPathsForVisibleItems() const { return visibleIndexPaths(); }
    // The item under a point in the collection view's bounds.
    std::optional<IndexPath> indexPathForItem(Point point) const { return indexPathAtPoint(point); }
    // Where the layout puts the item, in content coordinates.
    std::optional<Rect> frameForItem(IndexPath indexPath) const { return cellFrame(indexPath); }

    // The data source has already dropped these items; the ones after them move up.
    void deleteItems(const std::vector<IndexPath>& indexPaths) { deleteCells(indexPaths); }
    void scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position, bool animated);

    // --- Selection ---
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selectedIndexPaths(); }
    // Null deselects everything (single selection replaces the selection).
    void selectItem(std::optional<IndexPath> indexPath, bool animated,
                    CollectionViewScrollPosition position);
    void deselectItem(IndexPath indexPath, bool /*animated*/) { deselectFromCode(indexPath); }

protected:
    std::vector<int> loadCounts() override;
    void prepareCellLayout() override;
    std::optional<Rect> cellFrame(IndexPath indexPath) const override;
    std::vector<IndexPath> indexPathsInRect(Rect rect) const override;
    std::shared_ptr<ReusableCell> makeCell(IndexPath indexPath) override;
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const override { return delegate(); }
    bool delegateShouldSelect(IndexPath indexPath) override;
    void delegateDidSelect(IndexPath indexPath) override;
    void delegateDidDeselect(IndexPath indexPath) override;
    void delegateWillDisplay(ReusableCell& cell, IndexPath indexPath) override;

private:
    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
};

} // namespace ui
