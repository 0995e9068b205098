//===- platform/ui/collections/TableView.h - A vertical list of rows ------===//
//
// A table view shows the rows its data source counts, one below the other
// across its whole width, section after section, as cells the data source
// configures. Each row is `rowHeight` tall unless the delegate answers
// another height for it. Cells, reuse, visibility, scrolling and touches work
// as CellScrollView.h describes: only the rows within the visible bounds have
// cells, `dequeueReusableCell` hands out a waiting cell before it makes a new
// one, a tap on a row selects it and tells the delegate, and `selectRow` /
// `deselectRow` from code tell no one.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/TableViewCell.h"
#include "platform/ui/collections/TypedCellScrollView.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    // Typically dequeues a cell and configures it.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath) = 0;
};

// The table view's delegate and its scroll view's delegate in one.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldSelectRow(TableView&, IndexPath) { return true; }
    virtual void didSelectRow(TableView&, IndexPath) {}
    virtual void didDeselectRow(TableView&, IndexPath) {}
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    // Absent keeps the table's row height.
    virtual std::optional<double> heightForRow(TableView&, IndexPath) { return std::nullopt; }
};

// Where scrolling to a row puts it.
enum class TableViewScrollPosition { none, top, middle, bottom };

class TableView : public TypedCellScrollView<TableViewCell> {
public:
    static constexpr double defaultRowHeight = 44;

    explicit TableView(Rect frame = {});
    ~TableView() override;

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);

    // --- Rows ---
    int numberOfRows(int section) const { return numberOfItemsIn(section); }
    // The cell on screen for the row, or null.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const {
        return visibleCellAt(indexPath);
    }
    std::vector<IndexPath> indexPathsForVisibleRows() const { return visibleIndexPaths(); }
    // The row under a point in the table view's bounds.
    std::optional<IndexPath> indexPathForRow(Point point) const { return indexPathAtPoint(point); }
    // Where the row sits, in content coordinates.
    std::optional<Rect> rectForRow(IndexPath indexPath) const { return cellFrame(indexPath); }
    void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);

    // --- Selection ---
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return selectedIndexPaths(); }
    // Null deselects everything (single selection replaces the selection).
    void selectRow(std::optional<IndexPath> indexPath, bool animated,
                   TableViewScrollPosition position);
    void deselectRow(IndexPath indexPath, bool /*animated*/) { deselectFromCode(indexPath); }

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
    struct Row {
        IndexPath indexPath;
        double top = 0;
        double height = 0;
    };

    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight = defaultRowHeight;
    // Every row from the top, as the last prepared layout placed it.
    std::vector<Row> m_rows;
    double m_rowWidth = 0;
};

} // namespace ui
