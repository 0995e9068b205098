//===- tests/common/AlertControllerTests.cpp - The one-button alert -------===//
#include "common/AlertController.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/PhoneScreen.h"

#include <gtest/gtest.h>

namespace {

using KeyWindow = testsupport::PhoneWindowFixture;

// The shared showAlert helper is expected to find the key window's root controller and present a
// one-action alert from it. The fixture's manual clock means presentation and dismissal only
// finish when the test advances it.
TEST(ShowAlert, PresentsFromTheKeyWindowsRootAndOKRunsTheCompletion) {
    KeyWindow key;
    auto root = std::make_shared<ui::ViewController>();
    key.window->setRootViewController(root);
    int completions = 0;
    AlertController::showAlert("Save Failed", "Failed to save image!", [&] { ++completions; });
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Save Failed");
    EXPECT_EQ(alert->message(), "Failed to save image!");
    EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "OK");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::defaultStyle);
    // The presentation transition has to finish before an action can be chosen, so the clock moves
    // by one transition duration first.
    key.clock.advance(ui::defaultTransitionDuration);
    EXPECT_TRUE(alert->chooseAction("OK"));
    // The completion is checked only after a second transition duration, because it is expected to
    // run once the dismissal has finished.
    key.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Passing no completion must still give a working OK action, and choosing it only dismisses the
// alert.
TEST(ShowAlert, WithoutACompletionOKOnlyCloses) {
    KeyWindow key;
    auto root = std::make_shared<ui::ViewController>();
    key.window->setRootViewController(root);
    AlertController::showAlert("Album is empty!", "Nothing yet");
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    ASSERT_NE(alert, nullptr);
    key.clock.advance(ui::defaultTransitionDuration);
    EXPECT_TRUE(alert->chooseAction("OK"));
    key.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// With no root controller there is nothing to present from, so the call does nothing. Ten seconds
// of clock pass with no completion, and the window gains no subviews.
TEST(ShowAlert, AKeyWindowWithoutARootShowsNothingAndNeverCompletes) {
    KeyWindow key;
    bool ran = false;
    AlertController::showAlert("T", "M", [&] { ran = true; });
    key.clock.advance(10);
    EXPECT_FALSE(ran);
    EXPECT_EQ(key.window->subviews().size(), 0u);
}

} // namespace
