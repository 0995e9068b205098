// The navigation bar: where its items go and what tapping them does.
#include "UiTestSupport.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"

#include <gtest/gtest.h>

namespace {

using graphics::Rect;

// A 390-point-wide window holds a bar of barHeight with one "Album" item. Buttons made by button()
// append their title to taps when tapped, so tests can check which buttons fired and in what
// order.
class NavigationBarTest : public ::testing::Test {
protected:
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = uitest::makeWindow(390, 200);
    std::shared_ptr<ui::NavigationBar> bar =
        std::make_shared<ui::NavigationBar>(Rect::make(0, 0, 390, ui::NavigationBar::barHeight));
    std::shared_ptr<ui::NavigationItem> item = std::make_shared<ui::NavigationItem>("Album");
    std::vector<std::string> taps;

    void SetUp() override {
        window->addSubview(bar);
        bar->setItems({item});
    }

    std::shared_ptr<ui::BarButtonItem> button(const std::string& title) {
        return std::make_shared<ui::BarButtonItem>(
            title, ui::BarButtonItem::Style::plain,
            [this, title](ui::BarButtonItem&) { taps.push_back(title); });
    }
};

// The first right item ends edgeMargin from the bar's right edge, and the second lies wholly left
// of it. Taps reach both in turn. Once disabled, SAVE adds nothing to taps, even when tapped at
// its old frame.
TEST_F(NavigationBarTest, RightItemsRunFromTheEdgeInwards) {
    auto save = button("SAVE");
    auto frame = button("Frame");
    item->setRightBarButtonItems({save, frame});
    item->setLeftBarButtonItem(button("Back"));
    window->layoutIfNeeded();
    const Rect saveFrame = save->view()->frame();
    const Rect frameFrame = frame->view()->frame();
    EXPECT_DOUBLE_EQ(saveFrame.maxX(), 390 - ui::NavigationBar::edgeMargin);
    EXPECT_LT(frameFrame.maxX(), saveFrame.minX());
    uitest::tap(*window, saveFrame.center());
    uitest::tap(*window, frameFrame.center());
    EXPECT_EQ(taps, (std::vector<std::string>{"SAVE", "Frame"}));

    save->setEnabled(false);
    uitest::tap(*window, saveFrame.center());
    EXPECT_EQ(taps.size(), 2u);
}

// Pushing a second item gives the bar two subviews: the back button first, then the title. Tapping
// the first one runs the back action. Popping back to one item leaves only the title.
TEST_F(NavigationBarTest, BackButtonAppearsOverAnotherItem) {
    bool wentBack = false;
    bar->setBackAction([&] { wentBack = true; });
    bar->pushItem(std::make_shared<ui::NavigationItem>("Viewer"));
    window->layoutIfNeeded();
    ASSERT_EQ(bar->subviews().size(), 2u) << "back button and title";
    uitest::tap(*window, bar->subviews().front()->frame().center());
    EXPECT_TRUE(wentBack);
    bar->popItem();
    window->layoutIfNeeded();
    EXPECT_EQ(bar->subviews().size(), 1u);
}

} // namespace
