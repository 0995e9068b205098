//===- tests/platform/ui/TableViewTests.cpp - Rows, reuse and selection ----===//
#include "platform/ui/collections/TableView.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace {

class CountingRow : public ui::TableViewCell {
public:
    // Counts constructions across all instances; the fixture resets it.
    static inline int made = 0;
    CountingRow() { ++made; }
};

// Twelve text rows, 50 points tall unless `heights` says otherwise.
class Menu : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::string> events;
    // Rows missing from the map fall back to the table's row height.
    std::map<int, double> heights;
    int numberOfRows(ui::TableView&, int) override { return 12; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath path) override {
        auto cell = table.dequeueReusableCell("Row", path);
        // Text is set on every dequeue, so a reused cell shows its new row.
        cell->textLabel()->setText("Row " + std::to_string(path.row()));
        return cell;
    }
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override {
        auto found = heights.find(path.row());
        // nullopt leaves the row at the table's default height.
        return found == heights.end() ? std::nullopt : std::optional<double>(found->second);
    }
    void didSelectRow(ui::TableView&, ui::IndexPath p) override {
        events.push_back("select " + std::to_string(p.row()));
    }
    void didDeselectRow(ui::TableView&, ui::IndexPath p) override {
        events.push_back("deselect " + std::to_string(p.row()));
    }
};

struct TableFixture : uitest::ControllerFixture {
    std::shared_ptr<Menu> menu = std::make_shared<Menu>();
    std::shared_ptr<ui::TableView> table =
        std::make_shared<ui::TableView>(graphics::Rect::make(0, 100, 390, 200));
    TableFixture() {
        CountingRow::made = 0;
        table->setRowHeight(50);
        table->registerClass<CountingRow>("Row");
        table->setDataSource(menu);
        table->setDelegate(menu);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    void tapRow(int row) {
        const auto frame = *table->rectForRow({0, row});
        // tap takes a window point, so the row's centre is converted out of the table.
        uitest::tap(*window, table->convert(frame.center(), nullptr));
    }
    std::string textOf(int row) const { return table->cellForRow({0, row})->textLabel()->text(); }
};

TEST(TableView, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused) {
    TableFixture f;
    // 12 rows × 50 = 600.
    EXPECT_EQ(f.table->contentSize(), (graphics::Size{390, 600}));
    EXPECT_EQ(f.table->indexPathsForVisibleRows(),
              (std::vector<ui::IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(f.table->cellForRow({0, 4}), nullptr);
    EXPECT_EQ(f.textOf(3), "Row 3");

    // Offset 150 shows 150..350, rows 3 to 6.
    f.table->setContentOffset({0, 150});
    f.table->layoutIfNeeded();
    EXPECT_EQ(f.table->indexPathsForVisibleRows(),
              (std::vector<ui::IndexPath>{{0, 3}, {0, 4}, {0, 5}, {0, 6}}));
    EXPECT_EQ(f.table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(f.textOf(6), "Row 6") << "a reused cell is configured for its new row";
    // The frame is in content coordinates: row 6 starts at 6 × 50 = 300.
    EXPECT_EQ(f.table->cellForRow({0, 6})->frame(), graphics::Rect::make(0, 300, 390, 50));
    // Four cells were made at first; the cells from rows 0 to 2 serve rows 4 to 6.
    EXPECT_EQ(CountingRow::made, 4) << "the rows scrolled out serve the rows scrolled in";

    f.table->reloadData();
    f.table->layoutIfNeeded();
    EXPECT_EQ(CountingRow::made, 4) << "reloading reuses the cells on screen";
}

TEST(TableView, TheDelegatesHeightsPlaceTheRows) {
    TableFixture f;
    // Row 3 then starts at 50 + 120 + 0 = 170.
    f.menu->heights = {{1, 120}, {2, 0}};
    f.table->reloadData();
    f.table->layoutIfNeeded();
    EXPECT_EQ(*f.table->rectForRow({0, 3}), graphics::Rect::make(0, 170, 390, 50));
    EXPECT_EQ(f.table->contentSize().height, 50 + 120 + 0 + 9 * 50);
    // The view spans 0..200: row 0 is 0..50, row 1 is 50..170, row 2 has no height and row 3
    // starts at 170.
    EXPECT_EQ(f.table->indexPathsForVisibleRows(),
              (std::vector<ui::IndexPath>{{0, 0}, {0, 1}, {0, 3}}))
        << "a row of no height gets no cell";
    // y 100 falls inside row 1's 50..170.
    EXPECT_EQ(f.table->indexPathForRow({10, 100}), (ui::IndexPath{0, 1}));
}

TEST(TableView, TapsSelectRowsAndTellTheDelegate) {
    TableFixture f;
    f.tapRow(2);
    f.tapRow(3);
    // Tapping the selected row reports select again, with no deselect.
    f.tapRow(3);
    EXPECT_EQ(f.menu->events,
              (std::vector<std::string>{"select 2", "deselect 2", "select 3", "select 3"}));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (ui::IndexPath{0, 3}));
    EXPECT_TRUE(f.table->cellForRow({0, 3})->isSelected());
    EXPECT_FALSE(f.table->cellForRow({0, 2})->isSelected());

    // With selection off, taps reach no delegate method.
    f.table->setAllowsSelection(false);
    f.tapRow(1);
    EXPECT_EQ(f.menu->events.size(), 4u) << "a table that allows no selection ignores taps";
}

TEST(TableView, SelectingAndDeselectingFromCodeTellNoOne) {
    TableFixture f;
    f.table->selectRow(ui::IndexPath{0, 10}, false, ui::TableViewScrollPosition::bottom);
    f.table->layoutIfNeeded();
    // Row 10 ends at 11 × 50 = 550; putting that at the 200-point bottom edge needs offset 350.
    EXPECT_EQ(f.table->contentOffset().y, 11 * 50 - 200) << "row 10 ends at the bottom edge";
    ASSERT_NE(f.table->cellForRow({0, 10}), nullptr);
    EXPECT_TRUE(f.table->cellForRow({0, 10})->isSelected());

    f.table->deselectRow({0, 10}, false);
    // The selected path is an optional and is empty after the deselect.
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_FALSE(f.table->cellForRow({0, 10})->isSelected());
    EXPECT_TRUE(f.menu->events.empty());
}

TEST(TableView, ARowIsGreyWhileSelected) {
    TableFixture f;
    // A white background makes unselected rows read 255.
    f.window->setBackgroundColor(graphics::Color::white());
    f.tapRow(1);
    // Scale 1 makes pixels equal points; the table starts at y 100, so y 175 lies in row 1
    // (150..200) and y 125 in row 0.
    const auto image = ui::Renderer::snapshot(*f.window, 1);
    EXPECT_TRUE(uitest::near(uitest::pixelAt(*image, 380, 175), 217, 217, 217));
    EXPECT_TRUE(uitest::near(uitest::pixelAt(*image, 380, 125), 255, 255, 255));
}

} // namespace
