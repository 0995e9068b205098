/*
 * Shows a tracking-permission alert built from the application name and its usage description, and
 * reports denied or authorized to the caller. ask moves to the main queue, holding a strong
 * reference. present finds the key window's top controller, or else hands the question to the
 * fallback prompt. Both buttons call the same shared answer.
 */
#include "platform/components/prompts/TrackingAlertPrompt.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"

#include <utility>

namespace components {

using tracking::TrackingAuthorizationStatus;

TrackingAlertPrompt::TrackingAlertPrompt(std::string applicationName, std::string usageDescription,
                                         std::shared_ptr<tracking::TrackingPrompt> fallback)
    : m_applicationName(std::move(applicationName)),
      m_usageDescription(std::move(usageDescription)), m_fallback(std::move(fallback)) {
}

// Wraps the name in curly quotes. It is static, so it needs no prompt instance.
std::string TrackingAlertPrompt::titleFor(const std::string& applicationName) {
    return "Allow \u201C" + applicationName +
           "\u201D to track your activity across other companies\u2019 apps and websites?";
}

void TrackingAlertPrompt::ask(std::function<void(TrackingAuthorizationStatus)> answer) {
    // Views belong to the main thread, whichever thread asks.
    dispatch::mainQueue().async([self = shared_from_this(), answer = std::move(answer)]() mutable {
        self->present(std::move(answer));
    });
}

void TrackingAlertPrompt::present(std::function<void(TrackingAuthorizationStatus)> answer) {
    const auto window = ui::Window::keyWindow();
    const auto presenter = window ? window->topPresentedViewController() : nullptr;
    // With no key window or no controller on top, the fallback gets the answer unchanged.
    if (!presenter) {
        m_fallback->ask(std::move(answer));
        return;
    }
    auto alert = ui::AlertController::make(titleFor(m_applicationName), m_usageDescription,
                                           ui::AlertControllerStyle::alert);
    // One heap copy of the answer, shared by both action handlers.
    auto shared =
        std::make_shared<std::function<void(TrackingAuthorizationStatus)>>(std::move(answer));
    // Both actions use the default style. The refusal is added first and reports denied.
    alert->addAction(ui::AlertAction::make(
        "Ask App Not to Track", ui::AlertActionStyle::defaultStyle,
        [shared](ui::AlertAction&) { (*shared)(TrackingAuthorizationStatus::denied); }));
    alert->addAction(ui::AlertAction::make(
        "Allow", ui::AlertActionStyle::defaultStyle,
        [shared](ui::AlertAction&) { (*shared)(TrackingAuthorizationStatus::authorized); }));
    presenter->present(alert, true);
}

} // namespace components
