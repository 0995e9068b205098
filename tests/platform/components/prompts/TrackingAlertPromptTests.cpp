/*
 * Drives tracking authorization requests through an alert prompt installed over a scripted
 * fallback that answers denied. With a root controller, each request presents an alert, and the
 * chosen action becomes the status passed to the callback. Without a root controller, the fallback
 * answers instead. Each case resets the status to notDetermined and spins the main loop until the
 * alert is presented. It also advances the manual clock past the transition both before and after
 * choosing.
 */
#include "platform/components/prompts/TrackingAlertPrompt.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/tracking/TrackingAuthorization.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ScopedHome.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

using tracking::TrackingAuthorizationStatus;

// Provides a fresh home, a key window with a root controller, and the alert prompt set as the
// process-wide tracking prompt; the destructor clears both.
struct TrackingAlertPromptTest : ::testing::Test, testsupport::PhoneWindowFixture {
    foundation::testing::ScopedHome home;
    std::shared_ptr<tracking::ScriptedTrackingPrompt> fallback =
        std::make_shared<tracking::ScriptedTrackingPrompt>(TrackingAuthorizationStatus::denied);
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();

    TrackingAlertPromptTest() {
        tracking::setTrackingPrompt(std::make_shared<components::TrackingAlertPrompt>(
            "Velmora", "Ads can match what you like.", fallback));
        window->setRootViewController(root);
    }
    ~TrackingAlertPromptTest() override {
        window->setRootViewController(nullptr);
        tracking::setTrackingPrompt(nullptr);
    }
};

TEST_F(TrackingAlertPromptTest, ThePersonAnswersInAnAlert) {
    // Each pair is the action title to choose and the status the callback must then receive.
    for (const auto& [choice, status] :
         {std::pair{"Allow", TrackingAuthorizationStatus::authorized},
          std::pair{"Ask App Not to Track", TrackingAuthorizationStatus::denied}}) {
        // Without this reset, the second request could be answered from the first case's status.
        tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::notDetermined);
        // -1 means unanswered; the loop below waits for a non-negative status.
        std::atomic<int> answered{-1};
        tracking::requestTrackingAuthorization(
            [&](TrackingAuthorizationStatus given) { answered = static_cast<int>(given); });
        dispatch::RunLoop::main().runUntil(
            [&] { return root->presentedViewController() != nullptr; });
        clock.advance(ui::defaultTransitionDuration);
        const auto alert =
            std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Allow \u201CVelmora\u201D to track your activity across "
                                       "other companies\u2019 apps and websites?");
        ASSERT_TRUE(alert->chooseAction(choice));
        clock.advance(ui::defaultTransitionDuration);
        dispatch::RunLoop::main().runUntil([&] { return answered >= 0; });
        EXPECT_EQ(answered, static_cast<int>(status)) << choice;
    }
    // No case may reach the fallback while an alert can be shown.
    EXPECT_EQ(fallback->timesAsked(), 0);
}

TEST_F(TrackingAlertPromptTest, WithoutAWindowTheFallbackAnswers) {
    // Removing the root controller leaves nowhere to present, so the fallback is asked once and
    // its denied answer comes back.
    window->setRootViewController(nullptr);
    std::atomic<int> answered{-1};
    tracking::requestTrackingAuthorization(
        [&](TrackingAuthorizationStatus given) { answered = static_cast<int>(given); });
    dispatch::RunLoop::main().runUntil([&] { return answered >= 0; });
    EXPECT_EQ(answered, static_cast<int>(TrackingAuthorizationStatus::denied));
    EXPECT_EQ(fallback->timesAsked(), 1);
}

} // namespace
