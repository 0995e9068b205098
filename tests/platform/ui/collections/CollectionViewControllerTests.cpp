//===- tests/platform/ui/CollectionViewControllerTests.cpp - Grids and strips =//
#include "platform/ui/collections/CollectionView.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CountingCell : public ui::CollectionViewCell {
public:
    // Counts constructions across all instances; tests reset it before counting.
    static inline int made = 0;
    CountingCell() { ++made; }
};

// A strip of 70 x 70 items, 3 points apart, scrolling sideways.
class Strip : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    int count = 20;
    std::vector<std::string> events;
    int numberOfItems(ui::CollectionView&, int) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override {
        // "Cell" is registered to CountingCell by the fixture.
        return view.dequeueReusableCell("Cell", path);
    }
    std::optional<graphics::Size>
    sizeForItem(ui::CollectionView&, const ui::CollectionViewFlowLayout&, ui::IndexPath) override {
        // Each item takes 70 + 3 = 73 points along the scroll direction.
        return graphics::Size{70, 70};
    }
    std::optional<double> minimumLineSpacing(ui::CollectionView&,
                                             const ui::CollectionViewFlowLayout&, int) override {
        // With the strip only 70 tall, each line holds one item, so this is the gap between
        // neighbouring items.
        return 3;
    }
    void didSelectItem(ui::CollectionView&, ui::IndexPath p) override {
        events.push_back("select " + std::to_string(p.item));
    }
    void didDeselectItem(ui::CollectionView&, ui::IndexPath p) override {
        events.push_back("deselect " + std::to_string(p.item));
    }
};

struct CollectionFixture : uitest::ControllerFixture {
    std::shared_ptr<Strip> strip = std::make_shared<Strip>();
    std::shared_ptr<ui::CollectionView> view;
    CollectionFixture() {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->scrollDirection = ui::ScrollDirection::horizontal;
        // 390 wide and 70 tall, placed at y 100 in the window.
        view = std::make_shared<ui::CollectionView>(graphics::Rect::make(0, 100, 390, 70), layout);
        view->registerClass<CountingCell>("Cell");
        view->setDataSource(strip);
        view->setDelegate(strip);
        window->addSubview(view);
        // Lays out up front so the visible cells exist before any test runs.
        view->layoutIfNeeded();
    }
    void tapItem(int item) {
        // frameForItem returns an optional; the items tapped here are on screen.
        auto frame = *view->frameForItem({0, item});
        // sendTouches takes window points, so the centre is converted from collection coordinates
        // to the window.
        const graphics::Point at = view->convert(frame.center(), nullptr);
        // A began and an ended with the same touch id at one point make a tap.
        window->sendTouches(ui::TouchPhase::began, {{1, at}});
        window->sendTouches(ui::TouchPhase::ended, {{1, at}});
    }
};

TEST(CollectionView, OnlyVisibleItemsHaveCellsAndScrolledOutCellsAreReused) {
    CollectionFixture f;
    // Reset after the fixture's first layout so only cells made from here on are counted.
    CountingCell::made = 0;
    f.view->reloadData();
    f.view->layoutIfNeeded();
    EXPECT_EQ(CountingCell::made, 0) << "reloading reuses the cells on screen";
    // 390 points show items 0...5 (each 73 wide with spacing).
    EXPECT_EQ(f.view->visibleCells().size(), 6u);
    // Item 5 starts at 365, inside 390; item 6 starts at 438.
    EXPECT_NE(f.view->cellForItem({0, 5}), nullptr);
    EXPECT_EQ(f.view->cellForItem({0, 6}), nullptr);
    // Item 10 starts at 730 and its centre is at 765; centring it in 390 points gives offset 765 −
    // 195 = 570.
    f.view->scrollToItem({0, 10}, ui::CollectionViewScrollPosition::centeredHorizontally, false);
    f.view->layoutIfNeeded();
    EXPECT_NE(f.view->cellForItem({0, 10}), nullptr);
    EXPECT_EQ(f.view->cellForItem({0, 0}), nullptr);
    EXPECT_NEAR(f.view->contentOffset().x, 10 * 73 + 35 - 195, 1e-9);
    // Offset 570 shows 570..960: item 7 (511..581) through item 13 (949..1019), seven items, one
    // more than before.
    EXPECT_EQ(f.view->visibleCells().size(), 7u);
    EXPECT_EQ(CountingCell::made, 1) << "one more item fits here; the other cells are reused";
}

TEST(CollectionView, TapsSelectAndTellTheDelegate) {
    CollectionFixture f;
    // Tapping 4 after 2 reports deselect 2 then select 4; tapping 4 again reports select again
    // with no deselect.
    f.tapItem(2);
    f.tapItem(4);
    f.tapItem(4);
    EXPECT_EQ(f.strip->events,
              (std::vector<std::string>{"select 2", "deselect 2", "select 4", "select 4"}));
    EXPECT_TRUE(f.view->cellForItem({0, 4})->isSelected());
    EXPECT_FALSE(f.view->cellForItem({0, 2})->isSelected());
    // Selection from code calls no delegate method.
    f.view->selectItem(ui::IndexPath{0, 1}, false, ui::CollectionViewScrollPosition::none);
    EXPECT_EQ(f.view->indexPathsForSelectedItems(), (std::vector<ui::IndexPath>{{0, 1}}));
    EXPECT_EQ(f.strip->events.size(), 4u) << "selection from code tells no one";
}

TEST(CollectionView, AFingerDownHighlightsTheCell) {
    CollectionFixture f;
    auto cell = f.view->cellForItem({0, 1});
    const auto at = f.view->convert(cell->frame().center(), nullptr);
    // A touch that begins highlights the cell; a cancelled touch removes the highlight and selects
    // nothing.
    f.window->sendTouches(ui::TouchPhase::began, {{1, at}});
    EXPECT_TRUE(cell->isHighlighted());
    f.window->sendTouches(ui::TouchPhase::cancelled, {{1, at}});
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(f.strip->events.empty());
}

TEST(CollectionView, DeletingAnItemMovesTheLaterOnesUp) {
    CollectionFixture f;
    auto third = f.view->cellForItem({0, 2});
    // The count is lowered first so the data source already answers 19 when deleteItems asks.
    f.strip->count = 19;
    f.view->deleteItems({{0, 1}});
    // The cell moves to index 1 at once; its frame moves on the next layout, to 1 × 73.
    EXPECT_EQ(f.view->cellForItem({0, 1}), third);
    f.view->layoutIfNeeded();
    EXPECT_EQ(f.view->numberOfItems(0), 19);
    EXPECT_EQ(third->frame().origin.x, 73);
}

TEST(CollectionViewFlowLayout, AVerticalGridSharesTheLeftoverSpaceOfFullLines) {
    CollectionFixture f;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {100, 100};
    layout->minimumInteritemSpacing = 5;
    // Three 100-wide items and two 5-point gaps need 310 of 320; the 10 left over widens the gaps
    // to 10, so items sit at x 0, 110 and 220.
    layout->minimumLineSpacing = 5;
    auto grid = std::make_shared<ui::CollectionView>(graphics::Rect::make(0, 0, 320, 400), layout);
    // The strip is set as data source only, with no delegate, so the layout's own item size and
    // spacing apply.
    grid->registerClass<ui::CollectionViewCell>("Cell");
    f.strip->count = 4;
    grid->setDataSource(f.strip);
    grid->layoutIfNeeded();
    EXPECT_EQ(*grid->frameForItem({0, 2}), graphics::Rect::make(220, 0, 100, 100));
    // The fourth item wraps to the next line, at 100 + 5 = 105, making the content 205 tall.
    EXPECT_EQ(*grid->frameForItem({0, 3}), graphics::Rect::make(0, 105, 100, 100));
    EXPECT_EQ(grid->contentSize().height, 205);
}

} // namespace
