// Escape in the window (the tour's back step) closes whatever is in front: an
// alert or sheet through its cancel action, the share sheet, an open side menu,
// a presented screen through its own close control.
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/driver/Driver.h"
#include "shell/VisibleScreens.h"
#include "tests/support/PhoneScreen.h"

#include <gtest/gtest.h>

namespace {

// Fixture around the test window and a driver over it. show and present both settle, so each step
// starts after its transition has finished.
class EscapeTest : public testing::Test {
protected:
    void show(std::shared_ptr<ui::ViewController> root) {
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        settle();
    }
    void present(const std::shared_ptr<ui::ViewController>& controller) {
        window->rootViewController()->present(controller, false);
        settle();
    }
    // One driver step, in which the non-animated presentations and dismissals here take effect.
    void settle() { driver.advance(1); }
    ui::ViewControllerPtr top() const { return window->topPresentedViewController(); }

    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = testsupport::phoneWindow();
    ui::Driver driver{window};
};

TEST_F(EscapeTest, AnAlertOrSheetGoesAsItsCancelActionTakesIt) {
    show(std::make_shared<ui::ViewController>());
    // Each case gives an alert's actions and the one Escape should trigger. An empty chosen means
    // goBack reports false and the alert stays.
    const struct {
        const char* label;
        ui::AlertControllerStyle style;
        std::vector<std::pair<std::string, ui::AlertActionStyle>> actions;
        std::string chosen; // empty: Escape leaves the alert up
    } cases[] = {
        {"sheet with Cancel",
         ui::AlertControllerStyle::actionSheet,
         {{"From Library", ui::AlertActionStyle::defaultStyle},
          {"Cancel", ui::AlertActionStyle::cancel}},
         "Cancel"},
        {"alert with one button",
         ui::AlertControllerStyle::alert,
         {{"OK", ui::AlertActionStyle::defaultStyle}},
         "OK"},
        {"a question without Cancel",
         ui::AlertControllerStyle::alert,
         {{"Keep", ui::AlertActionStyle::defaultStyle},
          {"Delete", ui::AlertActionStyle::destructive}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string chosen;
        auto alert = ui::AlertController::make("Title", "Message", c.style);
        // Each action records its own title, copied into the closure.
        for (const auto& [title, style] : c.actions)
            alert->addAction(ui::AlertAction::make(
                title, style, [&chosen, title = title](ui::AlertAction&) { chosen = title; }));
        present(alert);
        // goBack returns true only when it closed something.
        EXPECT_EQ(shell::goBack(driver), !c.chosen.empty());
        settle();
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(top() == alert, c.chosen.empty());
        // An alert left up is dismissed by hand so the next case presents over the bare root.
        if (top() == alert)
            window->rootViewController()->dismiss(false);
        settle();
    }
}

TEST_F(EscapeTest, TheShareSheetIsCancelled) {
    show(std::make_shared<ui::ViewController>());
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityItem>{std::string("a text")},
        std::vector<std::shared_ptr<ui::Activity>>{});
    // Stays empty until the handler runs, so comparing with false checks both that it ran and that
    // nothing was completed.
    std::optional<bool> completed;
    sheet->setCompletionWithItemsHandler(
        [&](std::optional<ui::ActivityType>, bool done) { completed = done; });
    present(sheet);
    EXPECT_TRUE(shell::goBack(driver));
    settle();
    EXPECT_EQ(completed, false);
    EXPECT_NE(top(), sheet);
}

TEST_F(EscapeTest, AnOpenSideMenuCloses) {
    auto menu = std::make_shared<components::SideMenuController>(
        std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>());
    show(menu);
    EXPECT_FALSE(shell::goBack(driver)) << "the menu is closed: nothing to go back from";
    menu->revealMenu(false);
    settle();
    EXPECT_TRUE(shell::goBack(driver));
    settle();
    EXPECT_FALSE(menu->isMenuRevealed());
}

TEST_F(EscapeTest, APresentedScreenLeavesByItsCloseControl) {
    show(std::make_shared<ui::ViewController>());
    // Both identifiers are recognised as the screen's close control.
    for (const char* identifier : {"Close", "SketchCamera.Close"}) {
        SCOPED_TRACE(identifier);
        auto screen = std::make_shared<ui::ViewController>();
        auto close = std::make_shared<ui::Button>(ui::ButtonType::custom);
        close->setFrame(graphics::Rect::make(16, 60, 44, 44));
        close->setAccessibilityIdentifier(identifier);
        int taps = 0;
        // The tap only counts and does not dismiss, so the test dismisses the screen afterwards.
        close->addTarget(screen, ui::touchUpInside,
                         [&taps](ui::Control&, const ui::Event*) { ++taps; });
        screen->view()->addSubview(close);
        present(screen);
        // goBack acts by tapping the close control, seen as one touchUpInside.
        EXPECT_TRUE(shell::goBack(driver));
        EXPECT_EQ(taps, 1);
        window->rootViewController()->dismiss(false);
        settle();
    }
    present(std::make_shared<ui::ViewController>());
    EXPECT_FALSE(shell::goBack(driver)) << "a screen without a close control stays";
}

} // namespace
