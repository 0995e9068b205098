//===- tests/platform/ui/AlertControllerTests.cpp - Alerts and sheets -----===//
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/driver/Driver.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(AlertController, ChoosingAnActionDismissesAndThenRunsItsHandler) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    std::vector<std::string> ran;
    // An action sheet with no message.
    auto sheet = ui::AlertController::make("Select photo", std::nullopt,
                                           ui::AlertControllerStyle::actionSheet);
    for (const char* title : {"Take photo", "From Library"})
        sheet->addAction(
            ui::AlertAction::make(title, ui::AlertActionStyle::defaultStyle,
                                  [&ran](ui::AlertAction& a) { ran.push_back(a.title()); }));
    // Cancel has no handler.
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
    // Action sheets get a popover controller; the plain alert below gets none.
    ASSERT_NE(sheet->popoverPresentationController(), nullptr);
    sheet->popoverPresentationController()->setSourceView(root->view());
    // Clears the root's earlier callbacks from the diary.
    f.take();
    root->present(sheet, true);
    f.clock.advance(ui::defaultTransitionDuration);
    // Presenting the sheet makes no appear or disappear calls on the root.
    EXPECT_TRUE(f.take().empty()) << "the presenter stays on screen";

    ui::Driver driver(f.window);
    // Choosing a title no action has returns false.
    EXPECT_FALSE(driver.chooseAction("Nothing"));
    ASSERT_TRUE(driver.chooseAction("From Library"));
    EXPECT_TRUE(ran.empty()) << "handlers wait for the dismissal";
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(ran, std::vector<std::string>{"From Library"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // After one choice, the alert refuses any other.
    EXPECT_FALSE(sheet->chooseAction("Take photo")) << "one choice per alert";
}

TEST(AlertController, DisabledActionsCannotBeChosen) {
    auto alert = ui::AlertController::make("T", "M", ui::AlertControllerStyle::alert);
    auto action = ui::AlertAction::make("OK", ui::AlertActionStyle::defaultStyle);
    // A disabled action is refused even when its title matches.
    action->setEnabled(false);
    alert->addAction(action);
    EXPECT_FALSE(alert->chooseAction("OK"));
    EXPECT_EQ(alert->popoverPresentationController(), nullptr) << "alerts have no popover";
}

} // namespace
