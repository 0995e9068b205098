/*
 * Installs an alert-based permission prompt over a scripted fallback that answers denied, then
 * drives photo library and camera requests through it. Each request must present an alert on the
 * root controller. The chosen action must become both the status handed to the callback and the
 * stored status. The fallback must be asked only when there is no root controller to present on.
 * Tests spin the main run loop until the alert appears or the answer arrives, and advance the
 * manual clock past the presentation transition.
 */
#include "platform/components/prompts/PermissionAlertPrompt.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/media/CameraAuthorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ScopedHome.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

using photos::AuthorizationStatus;

// A fresh home (so nothing is remembered yet), a key window showing a root
// controller, and the alert prompt installed over a scripted fallback.
struct PermissionAlertPromptTest : ::testing::Test, testsupport::PhoneWindowFixture {
    // Each test gets a fresh home, so no earlier answer is remembered.
    foundation::testing::ScopedHome home;
    std::shared_ptr<photos::ScriptedPermissionPrompt> fallback =
        std::make_shared<photos::ScriptedPermissionPrompt>(AuthorizationStatus::denied);
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();

    PermissionAlertPromptTest() {
        // The prompt is process-wide, so the destructor sets it back to null.
        photos::setPermissionPrompt(
            std::make_shared<components::PermissionAlertPrompt>("Velmora", fallback));
        window->setRootViewController(root);
    }
    ~PermissionAlertPromptTest() override {
        window->setRootViewController(nullptr);
        photos::setPermissionPrompt(nullptr);
    }

    // Spins the main loop until something is presented and lets the transition finish. Returns
    // null if what was presented is not an alert.
    std::shared_ptr<ui::AlertController> shownAlert() {
        dispatch::RunLoop::main().runUntil(
            [&] { return root->presentedViewController() != nullptr; });
        clock.advance(ui::defaultTransitionDuration);
        return std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    }
    std::vector<std::string> titles(const ui::AlertController& alert) {
        std::vector<std::string> result;
        for (const auto& action : alert.actions())
            result.push_back(action->title());
        return result;
    }
};

TEST_F(PermissionAlertPromptTest, PersonAnswersThePhotoLibraryPrompt) {
    const struct {
        const char* choice;
        AuthorizationStatus status;
    } cases[] = {{"Limit Access\u2026", AuthorizationStatus::limited},
                 {"Allow Full Access", AuthorizationStatus::authorized},
                 {"Don't Allow", AuthorizationStatus::denied}};
    for (const auto& c : cases) {
        // The status is reset before each case so the request asks again instead of returning the
        // previous case's answer.
        photos::PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::notDetermined);
        // -1 marks "no answer yet"; the wait below relies on every status cast to int being at
        // least 0.
        std::atomic<int> answered{-1};
        photos::PhotoLibrary::requestAuthorization(
            [&](AuthorizationStatus status) { answered = static_cast<int>(status); });
        const auto alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "\u201CVelmora\u201D Would Like to Access Your Photos");
        EXPECT_EQ(titles(*alert), (std::vector<std::string>{"Limit Access\u2026",
                                                            "Allow Full Access", "Don't Allow"}));
        // The callback must not fire while the alert is still on screen.
        EXPECT_EQ(answered, -1);
        ASSERT_TRUE(alert->chooseAction(c.choice));
        clock.advance(ui::defaultTransitionDuration);
        dispatch::RunLoop::main().runUntil([&] { return answered >= 0; });
        EXPECT_EQ(answered, static_cast<int>(c.status)) << c.choice;
        EXPECT_EQ(photos::PhotoLibrary::authorizationStatus(), c.status);
    }
    // Zero calls proves all three answers came from the alert and none from the fallback.
    EXPECT_EQ(fallback->timesAsked(photos::PermissionKind::photoLibrary), 0);
}

TEST_F(PermissionAlertPromptTest, PersonAllowsTheCamera) {
    std::atomic<int> granted{-1};
    // The bool is stored as 0 or 1, which leaves -1 free as the "not answered" mark.
    media::requestAccess(media::MediaType::video, [&](bool allowed) { granted = allowed; });
    const auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "\u201CVelmora\u201D Would Like to Access the Camera");
    EXPECT_EQ(titles(*alert), (std::vector<std::string>{"Don't Allow", "OK"}));
    alert->chooseAction("OK");
    clock.advance(ui::defaultTransitionDuration);
    dispatch::RunLoop::main().runUntil([&] { return granted >= 0; });
    EXPECT_EQ(granted, 1);
}

TEST_F(PermissionAlertPromptTest, WithoutAWindowTheFallbackAnswers) {
    // With no root controller there is nowhere to present the alert, so the fallback's denied
    // answer is expected.
    window->setRootViewController(nullptr);
    std::atomic<int> answered{-1};
    photos::PhotoLibrary::requestAuthorization(
        [&](AuthorizationStatus status) { answered = static_cast<int>(status); });
    dispatch::RunLoop::main().runUntil([&] { return answered >= 0; });
    EXPECT_EQ(answered, static_cast<int>(AuthorizationStatus::denied));
    EXPECT_EQ(fallback->timesAsked(photos::PermissionKind::photoLibrary), 1);
}

} // namespace
