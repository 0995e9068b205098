// The navigation bar: where its items go and what tapping them does.
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::Rect;

// The bar spans the 390-point window at the bar's standard height and shows one item, "Album".
// taps records the title of each bar button whose action runs.
class NavigationBarTest : public ::testing::Test {
protected:
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = uitest::makeWindow(390, 200);
    std::shared_ptr<ui::NavigationBar> bar =
        std::make_shared<ui::NavigationBar>(Rect::make(0, 0, 390, ui::NavigationBar::barHeight));
    std::shared_ptr<ui::NavigationItem> item = std::make_shared<ui::NavigationItem>("Album");
    std::vector<std::string> taps;

    // Finds the subview label whose text matches the top item's title, or nullptr if there is
    // none.
    std::shared_ptr<ui::Label> titleLabel() const {
        for (const auto& view : bar->subviews()) {
            auto label = std::dynamic_pointer_cast<ui::Label>(view);
            if (label && label->text() == bar->topItem()->title())
                return label;
        }
        return nullptr;
    }

    void SetUp() override {
        window->addSubview(bar);
        bar->setItems({item});
    }

    // Makes a plain bar button whose action appends its title to taps.
    std::shared_ptr<ui::BarButtonItem> button(const std::string& title) {
        return std::make_shared<ui::BarButtonItem>(
            title, ui::BarButtonItem::Style::plain,
            [this, title](ui::BarButtonItem&) { taps.push_back(title); });
    }
};

TEST_F(NavigationBarTest, RightItemsRunFromTheEdgeInwards) {
    auto save = button("SAVE");
    auto frame = button("Frame");
    // The first right item sits at the right edge and each later one is placed further in.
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

    // A disabled item's view ignores the tap, so taps stays at two.
    save->setEnabled(false);
    uitest::tap(*window, saveFrame.center());
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(NavigationBarTest, BackButtonAppearsOverAnotherItem) {
    bool wentBack = false;
    // Pushing a second item puts a back button first among the bar's subviews; tapping it runs the
    // back action, and popping leaves only the title.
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

TEST_F(NavigationBarTest, ItemTitlesShowTheirStatesTextAttributes) {
    const auto sketch = graphics::Font::named("CabinSketch-Bold", 17);
    // ASSERT stops the test here if the font is not available, because the rest dereferences it.
    ASSERT_TRUE(sketch.has_value());
    const graphics::Color red{1, 0, 0, 1};
    auto save = button("SAVE");
    save->setTitleTextAttributes({sketch, red});
    // The disabled state gets a 12-point version of the font in grey.
    save->setTitleTextAttributes({sketch->withSize(12), graphics::Color::grey(0.5)}, ui::disabled);
    save->setAccessibilityIdentifier("saveItem");
    item->setRightBarButtonItem(save);
    window->layoutIfNeeded();

    auto shown = std::dynamic_pointer_cast<ui::Button>(
        ui::Driver(window).viewWithAccessibilityIdentifier("saveItem"));
    ASSERT_NE(shown, nullptr) << "the item's identifier reaches the view on the bar";
    EXPECT_EQ(shown->titleLabel()->font(), *sketch);
    EXPECT_EQ(shown->titleColor(ui::normal), red);
    const Rect area = shown->frame();
    auto image = ui::Renderer::snapshot(*bar, 1);
    int redPixels = 0;
    // Counts pixels inside the button's frame, at scale 1, whose red exceeds both green and blue
    // by more than 60.
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
            const auto p = uitest::pixelAt(*image, x, y);
            redPixels += p.r - p.g > 60 && p.r - p.b > 60;
        }
    }
    EXPECT_GT(redPixels, 20) << "the bar draws the title in the normal state's colour";

    save->setEnabled(false);
    // Disabling the item switches the shown button to the disabled state's font.
    EXPECT_EQ(shown->titleLabel()->font(), sketch->withSize(12));
    EXPECT_EQ(shown->titleColor(ui::disabled), graphics::Color::grey(0.5));
}

TEST_F(NavigationBarTest, ANewTitleGetsItsWholeWidthOrTheRoomBetweenTheItems) {
    window->layoutIfNeeded();
    bar->pushItem(std::make_shared<ui::NavigationItem>("Details"));
    window->layoutIfNeeded();
    auto label = titleLabel();
    ASSERT_NE(label, nullptr);
    ui::Label alone("Details");
    alone.setFont(label->font());
    // The new title's width equals what a lone label with the same font needs, measured with a
    // zero size.
    EXPECT_DOUBLE_EQ(label->bounds().width(), alone.sizeThatFits({0, 0}).width)
        << "a longer title than the last one is not cut to the last one's width";

    auto longItem = std::make_shared<ui::NavigationItem>(
        "A title far too long to fit between the back button and the item on the right");
    longItem->setRightBarButtonItem(button("Save"));
    bar->pushItem(longItem);
    window->layoutIfNeeded();
    label = titleLabel();
    ASSERT_NE(label, nullptr);
    // The back button is found as the subview with the smallest minX, starting from the label's
    // own frame.
    Rect back = label->frame();
    for (const auto& view : bar->subviews())
        back = view->frame().minX() < back.minX() ? view->frame() : back;
    const Rect save = longItem->rightBarButtonItem()->view()->frame();
    // A title too long to fit is squeezed between the back button and the right item, with 8
    // points to spare on each side.
    EXPECT_NEAR(label->frame().minX(), back.maxX() + 8, 1e-9);
    EXPECT_NEAR(label->frame().maxX(), save.minX() - 8, 1e-9);
}

} // namespace

// The two cases differ only in the background image. An empty image, made from a zero-sized image
// without a bitmap, lets the blue background colour show at (200, 5). With no image, the white bar
// tint is drawn there.
TEST_F(NavigationBarTest, AnEmptyBackgroundImageShowsOnlyTheBackgroundColour) {
    struct Case {
        const char* name;
        bool emptyImage;
        uitest::Pixel expected;
    };
    for (const Case& c : {Case{"emptyImage", true, {0, 0, 255, 255}},
                          Case{"barTint", false, {255, 255, 255, 255}}}) {
        SCOPED_TRACE(c.name);
        bar->setBackgroundColor(graphics::Color{0, 0, 1, 1});
        bar->setBackgroundImage(c.emptyImage ? graphics::Image::withoutBitmap({0, 0}) : nullptr);
        bar->setBarTintColor(graphics::Color::white());
        auto image = ui::Renderer::snapshot(*bar, 1);
        EXPECT_TRUE(uitest::near(uitest::pixelAt(*image, 200, 5), c.expected.r, c.expected.g,
                                 c.expected.b, c.expected.a));
    }
}
