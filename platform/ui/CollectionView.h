//===- platform/ui/CollectionView.h - Scrolling grids and strips of cells ---===//
//
// A collection view shows the items its data source counts, as cells the data
// source configures, where its flow layout places them (see
// CollectionViewFlowLayout.h). Only the items within the visible bounds have
// cells: as the view scrolls, cells leaving the bounds go back to their reuse
// queue and the data source is asked for the ones arriving, so
// `dequeueReusableCell` hands out a waiting cell before it makes a new one
// (from the class or nib registered for the reuse identifier).
//
// Cells are (re)made during layout (`layoutIfNeeded`): after `reloadData` or
// `deleteItems`, and while scrolling. `cellForItem` answers only cells that
// are on screen now.
//
// Touches: a finger landing on a cell highlights it; lifting it on the same
// cell selects the item (a single-selection view first deselects the others,
// telling the delegate didDeselect) and tells the delegate didSelect — also
// when the item was already selected. A pan that scrolls cancels the touch.
// Selecting and deselecting from code (`selectItem`, `deselectItem`) does not
// tell the delegate.
//
// Changes show at once; `animated` only moves the content offset smoothly.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class CollectionView;
class Nib;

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

class CollectionView : public ScrollView {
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

    // --- Cells ---
    void registerClass(std::function<std::shared_ptr<CollectionViewCell>()> make,
                       std::string reuseIdentifier);
    template <typename Cell> void registerClass(std::string reuseIdentifier) {
        registerClass([] { return std::make_shared<Cell>(); }, std::move(reuseIdentifier));
    }
    // The nib's first top-level view that is a cell becomes each new cell.
    void registerNib(std::shared_ptr<Nib> nib, std::string reuseIdentifier);
    // A waiting cell of that identifier, else a new one; null, with a console line, for an
    // identifier nothing was registered for.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(std::string_view reuseIdentifier,
                                                            IndexPath indexPath);
    template <typename Cell>
    std::shared_ptr<Cell> dequeueReusableCell(std::string_view reuseIdentifier,
                                              IndexPath indexPath) {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier, indexPath));
    }

    // --- Items ---
    int numberOfSections() const;
    int numberOfItems(int section) const;
    // The cell on screen for the item, or null.
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // The item under a point in the collection view's bounds.
    std::optional<IndexPath> indexPathForItem(Point point) const;
    // Where the layout puts the item, in content coordinates.
    std::optional<Rect> frameForItem(IndexPath indexPath) const;

    // Asks the data source again for everything.
    void reloadData();
    // The data source has already dropped these items; the ones after them move up.
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position, bool animated);

    // --- Selection ---
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // Null deselects everything (single selection replaces the selection).
    void selectItem(std::optional<IndexPath> indexPath, bool animated,
                    CollectionViewScrollPosition position);
    void deselectItem(IndexPath indexPath, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

private:
    class ScrollRelay;

    void loadCountsIfNeeded() const;
    void prepareLayout();
    void recycle(const std::shared_ptr<CollectionViewCell>& cell);
    void setHighlightedItem(std::optional<IndexPath> indexPath);
    void userSelect(IndexPath indexPath);

    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
    std::shared_ptr<ScrollRelay> m_relay;
    std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>, std::less<>>
        m_makers;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>, std::less<>>
        m_reuseQueues;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> m_visible;
    std::set<IndexPath> m_selected;
    std::optional<IndexPath> m_highlighted;
    mutable std::optional<std::vector<int>> m_counts;
    bool m_layoutValid = false;
    Size m_preparedSize;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
};

} // namespace ui
