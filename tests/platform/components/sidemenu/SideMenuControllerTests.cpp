/*
 * Tests a container that shows a menu controller beside a content controller, here a navigation
 * stack. On reveal the content slides right by the shared menu width, and on hide it slides back,
 * animated on the fixture's manual clock. Screens record their appearance callbacks in a shared
 * diary, so the order of the appear and disappear calls can be compared. Other tests cover how
 * nested controllers find the container, taps on the dimmed content, pans that close or spring
 * back, and edge pans that reveal unless the stack can go back. Overlapping animations and
 * swapping the content are covered too.
 */
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/components/ComponentTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using components::SideMenuController;

// Writes its appearance callbacks into a shared diary.
class DiaryScreen : public ui::ViewController {
public:
    // Keeps a reference to the diary, so the diary must outlive the screen.
    DiaryScreen(std::string name, std::vector<std::string>& diary)
        : m_name(std::move(name)), m_diary(diary) {}
    void viewDidLoad() override {
        auto label = std::make_shared<ui::Label>(m_name);
        label->setFrame(graphics::Rect::make(24, 120, 220, 40));
        label->setFont(graphics::Font::system(20, graphics::FontWeight::semibold));
        view()->addSubview(label);
    }
    void viewWillAppear(bool) override { m_diary.push_back(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { m_diary.push_back(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_diary.push_back(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_diary.push_back(m_name + ".didDisappear"); }

private:
    std::string m_name;
    std::vector<std::string>& m_diary;
};

struct SideMenuTest : componenttest::WindowFixture {
    // Declared first so it is destroyed last, after the screens that still write into it during
    // teardown.
    std::vector<std::string> diary;
    std::shared_ptr<DiaryScreen> home = std::make_shared<DiaryScreen>("home", diary);
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRoot(home);
    std::shared_ptr<DiaryScreen> menu = std::make_shared<DiaryScreen>("menu", diary);
    std::shared_ptr<SideMenuController> container =
        std::make_shared<SideMenuController>(navigation, menu);
    // Read when the fixture is built, before the constructor sets 250, so the destructor can
    // restore the shared preference.
    double savedWidth = SideMenuController::preferences().menuWidth;

    SideMenuTest() {
        SideMenuController::preferences().menuWidth = 250;
        home->view()->setBackgroundColor(graphics::Color::white());
        menu->view()->setBackgroundColor(graphics::Color{123 / 255.0, 122 / 255.0, 123 / 255.0, 1});
        show(container);
        // Drops the entries from the first show so each test sees only its own callbacks.
        diary.clear();
    }
    ~SideMenuTest() override {
        // The screens write into the diary as they leave the window.
        window->setRootViewController(nullptr);
        SideMenuController::preferences().menuWidth = savedWidth;
    }

    // With the content 390 points wide, subtracting 195 from its presented center gives the
    // content's left edge: 0 when closed, 250 when revealed. Because it is the presentation value,
    // it also follows an animation in flight.
    double contentX() const { return navigation->view()->presentationCenter().x - 195; }
    std::shared_ptr<ui::View> dimming() const {
        return driver.viewWithAccessibilityIdentifier("SideMenu.Dimming");
    }
};

TEST_F(SideMenuTest, EveryScreenInsideFindsItsContainer) {
    // Every screen inside resolves to the container, including the menu and the container itself;
    // a controller outside it resolves to null.
    EXPECT_EQ(components::sideMenuController(*home), container);
    EXPECT_EQ(components::sideMenuController(*navigation), container);
    EXPECT_EQ(components::sideMenuController(*menu), container);
    EXPECT_EQ(components::sideMenuController(*container), container);
    auto alone = std::make_shared<ui::ViewController>();
    EXPECT_EQ(components::sideMenuController(*alone), nullptr);
}

TEST_F(SideMenuTest, RevealSlidesTheContentOverTheClockAndTellsTheMenu) {
    bool done = false;
    container->revealMenu(true, [&](bool finished) { done = finished; });
    EXPECT_TRUE(container->isMenuRevealed());
    // willAppear is recorded as soon as the reveal starts, and didAppear only when it ends.
    EXPECT_EQ(diary, (std::vector<std::string>{"menu.willAppear"}));
    EXPECT_DOUBLE_EQ(contentX(), 0);
    // This is half of the 0.3 s animation, so the edge must lie between the two ends and not yet
    // reach 250.
    clock.advance(0.15);
    EXPECT_GT(contentX(), 50);
    EXPECT_LT(contentX(), 200);
    EXPECT_FALSE(done);
    clock.advance(0.15);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(contentX(), 250);
    EXPECT_EQ(diary, (std::vector<std::string>{"menu.willAppear", "menu.didAppear"}));
    snap("components-side-menu-revealed");

    diary.clear();
    container->hideMenu(true);
    clock.advance(0.3);
    EXPECT_FALSE(container->isMenuRevealed());
    EXPECT_DOUBLE_EQ(contentX(), 0);
    // The menu view is hidden again once the menu is closed.
    EXPECT_TRUE(menu->view()->isHidden());
    EXPECT_EQ(diary, (std::vector<std::string>{"menu.willDisappear", "menu.didDisappear"}));
}

TEST_F(SideMenuTest, TheMenuTakesTheSharedWidth) {
    // A width changed after construction is picked up at the next layout, so both the menu and the
    // content offset use 280.
    SideMenuController::preferences().menuWidth = 280;
    container->revealMenu(false);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(menu->view()->frame().width(), 280);
    EXPECT_DOUBLE_EQ(contentX(), 280);
}

TEST_F(SideMenuTest, ATapOnTheDimmedContentClosesTheMenu) {
    container->revealMenu(false);
    ASSERT_NE(dimming(), nullptr);
    // The dimming view over the content sits at 40% opacity while the menu is open.
    EXPECT_NEAR(dimming()->alpha(), 0.4, 1e-9);
    // With the content edge at 250, x 330 lands on the dimmed content rather than on the menu.
    driver.tapAt({330, 400});
    clock.advance(0.3);
    EXPECT_FALSE(container->isMenuRevealed());
    EXPECT_DOUBLE_EQ(contentX(), 0);
}

TEST_F(SideMenuTest, APanToTheLeftClosesAndAShortOneSpringsBack) {
    // A long slow pan closes and a short slow one springs back. A 40-point pan over 0.03 s (about
    // 1333 points per second) still closes, so speed counts as well as distance.
    const struct {
        const char* name;
        double dx;
        double seconds;
        bool closes;
    } cases[] = {{"long slow pan", -150, 1.0, true},
                 {"short slow pan", -30, 1.0, false},
                 {"short flick", -40, 0.03, true}};
    for (const auto& c : cases) {
        container->revealMenu(false);
        window->layoutIfNeeded();
        componenttest::drag(*this, {330, 400}, {330 + c.dx, 400}, c.seconds, 0);
        clock.advance(0.3);
        EXPECT_EQ(container->isMenuRevealed(), !c.closes) << c.name;
        EXPECT_DOUBLE_EQ(contentX(), c.closes ? 0 : 250) << c.name;
    }
}

TEST_F(SideMenuTest, APanFromTheLeftEdgeRevealsTheMenu) {
    // Starting at x 8 counts as the left edge, and a 40-point pan from there is too short to
    // reveal. A long pan starting from x 120 must not reveal at all.
    const struct {
        const char* name;
        double fromX;
        double dx;
        bool reveals;
    } cases[] = {{"long pan from the edge", 8, 180, true},
                 {"short pan from the edge", 8, 40, false},
                 {"long pan from the middle", 120, 180, false}};
    for (const auto& c : cases) {
        // Closes without animation and clears the diary, so each case starts closed with no
        // entries.
        container->hideMenu(false);
        diary.clear();
        componenttest::drag(*this, {c.fromX, 400}, {c.fromX + c.dx, 400}, 1.0, 0);
        clock.advance(0.3);
        EXPECT_EQ(container->isMenuRevealed(), c.reveals) << c.name;
        EXPECT_DOUBLE_EQ(contentX(), c.reveals ? 250 : 0) << c.name;
        EXPECT_EQ(menu->view()->isHidden(), !c.reveals) << c.name;
        const auto expected = c.reveals
                                  ? std::vector<std::string>{"menu.willAppear", "menu.didAppear"}
                                  : std::vector<std::string>{};
        EXPECT_EQ(diary, expected) << c.name;
    }
}

TEST_F(SideMenuTest, AStackWithAScreenToGoBackToKeepsItsEdgePan) {
    navigation->pushViewController(std::make_shared<DiaryScreen>("editor", diary), false);
    // With a second screen on the stack, the same edge drag goes back one screen instead of
    // revealing the menu, leaving only the root.
    componenttest::drag(*this, {8, 400}, {250, 400}, 1.0, 0);
    clock.advance(0.3);
    EXPECT_FALSE(container->isMenuRevealed());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(SideMenuTest, WhileClosedTheContentGetsTheTouches) {
    // While the menu is closed, the dimming view may be missing or hidden and the content takes
    // touches; once the menu is open, the content does not.
    EXPECT_TRUE(dimming() == nullptr || dimming()->isHidden());
    EXPECT_TRUE(driver.isHittable(*home->view()));
    container->revealMenu(false);
    EXPECT_FALSE(driver.isHittable(*home->view()));
}

TEST_F(SideMenuTest, AHideThatOvertakesARevealEndsClosed) {
    bool revealFinished = true;
    // Starts true so the test can see the completion report false when the hide overtakes the
    // reveal.
    container->revealMenu(true, [&](bool finished) { revealFinished = finished; });
    // This is a third of the way into the 0.3 s reveal.
    clock.advance(0.1);
    container->hideMenu(true);
    clock.advance(0.3);
    EXPECT_FALSE(revealFinished);
    EXPECT_FALSE(container->isMenuRevealed());
    EXPECT_TRUE(menu->view()->isHidden());
    EXPECT_DOUBLE_EQ(contentX(), 0);
}

TEST_F(SideMenuTest, ReplacingTheContentKeepsTheMenu) {
    container->revealMenu(false);
    auto other = std::make_shared<DiaryScreen>("other", diary);
    diary.clear();
    // The old content gets its disappear calls and leaves the container, the new content appears,
    // and the menu stays open.
    container->setContentViewController(other);
    window->layoutIfNeeded();
    EXPECT_EQ(container->contentViewController(), other);
    EXPECT_EQ(other->parent(), container);
    EXPECT_EQ(navigation->parent(), nullptr);
    EXPECT_TRUE(container->isMenuRevealed());
    EXPECT_EQ(diary, (std::vector<std::string>{"home.willDisappear", "home.didDisappear",
                                               "other.willAppear", "other.didAppear"}));
}

} // namespace
