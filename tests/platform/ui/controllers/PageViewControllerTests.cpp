// The page view controller: swipes along the pages turn them, drags across stay
// with the page.
#include "platform/ui/controllers/PageViewController.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A page controller that carries only its index; Pages reads the index back to find neighbours,
// and shown() reports it.
class NumberedPage : public ui::ViewController {
public:
    explicit NumberedPage(int number) : number(number) {}
    const int number;
};

// Serves pages 0 to count - 1 and returns nullptr past either end, which is how the controller
// learns there is no page to turn to. With count 3, the page before 0 and the page after 2 are
// both nullptr.
class Pages : public ui::PageViewControllerDataSource {
public:
    explicit Pages(int count) : m_count(count) {}
    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&,
                                               ui::ViewController& page) override {
        // The static_cast relies on every page being a NumberedPage, and this file only ever
        // creates NumberedPage pages.
        const int n = static_cast<NumberedPage&>(page).number;
        return n > 0 ? std::make_shared<NumberedPage>(n - 1) : nullptr;
    }
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&,
                                              ui::ViewController& page) override {
        const int n = static_cast<NumberedPage&>(page).number;
        return n < m_count - 1 ? std::make_shared<NumberedPage>(n + 1) : nullptr;
    }

private:
    int m_count;
};

struct PageViewControllerTest : uitest::ControllerFixture, ::testing::Test {
    std::shared_ptr<Pages> source = std::make_shared<Pages>(3);
    // The 20 passed here is the spacing that the turn test adds to the 390-point width when it
    // bounds the incoming page's position.
    std::shared_ptr<ui::PageViewController> pages = std::make_shared<ui::PageViewController>(
        ui::PageTransitionStyle::scroll, ui::PageNavigationOrientation::horizontal, 20);
    ui::Driver driver{window};

    PageViewControllerTest() {
        pages->setDataSource(source);
        // The first page shown is page 0, so a backward swipe has nowhere to go until a forward
        // swipe has turned.
        pages->setViewControllers({std::make_shared<NumberedPage>(0)},
                                  ui::PageNavigationDirection::forward, false);
        window->setRootViewController(pages);
    }
    int shown() const {
        // The index of the first visible controller, which is the page currently on screen.
        return static_cast<NumberedPage&>(*pages->viewControllers().front()).number;
    }
};

TEST_F(PageViewControllerTest, SwipesTurnWhereTheDataSourceHasAPage) {
    // The swipe itself reports true, but the page stays at 0 because viewControllerBefore returns
    // nullptr for page 0.
    EXPECT_TRUE(driver.swipePage(*pages, false));
    EXPECT_EQ(shown(), 0);
    driver.swipePage(*pages, true);
    driver.swipePage(*pages, true);
    EXPECT_EQ(shown(), 2);
    // On page 2 a forward swipe finds nullptr after it, so page 2 stays.
    driver.swipePage(*pages, true);
    EXPECT_EQ(shown(), 2);
    driver.swipePage(*pages, false);
    EXPECT_EQ(shown(), 1);
}

TEST_F(PageViewControllerTest, TheIncomingPageStartsOneWidthAndTheSpacingAway) {
    const auto& view = pages->view();
    // A 250-point leftward pan over 0.15 starts the turn toward page 1, and the next line reads
    // that incoming page.
    driver.pan(*view, {-250, 0}, 0.15);
    auto incoming = pages->viewControllers().front()->view();
    // Half-way through the turn the new page is between its start and the screen.
    driver.advance(ui::PageViewController::turnDuration / 2);
    // 195 is half of 390, so x is the page centre's distance from its on-screen position. It
    // starts near 390 + 20 and ends at 0.
    const double x = incoming->presentationCenter().x - 195;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 390 + 20);
    driver.advance(ui::PageViewController::turnDuration);
    // Once a full turnDuration has passed, the incoming page sits flush at the left edge.
    EXPECT_DOUBLE_EQ(incoming->frame().minX(), 0);
}

TEST_F(PageViewControllerTest, AVerticalDragStaysWithThePage) {
    auto page = pages->viewControllers().front();
    auto pagePan = std::make_shared<ui::PanGestureRecognizer>();
    int pageDrags = 0;
    pagePan->addAction([&](ui::GestureRecognizer& r) {
        if (r.state() == ui::GestureState::began)
            ++pageDrags;
    });
    page->view()->addGestureRecognizer(pagePan);
    // The pan is mostly vertical (-30 across, 300 down), so the page's own recognizer begins
    // exactly once and the controller does not turn away from page 0.
    driver.pan(*page->view(), {-30, 300}, 0.15);
    driver.advance(1);
    EXPECT_EQ(pageDrags, 1);
    EXPECT_EQ(shown(), 0);
}

} // namespace
