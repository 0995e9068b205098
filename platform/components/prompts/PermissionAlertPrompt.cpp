/*
 * Presents a permission alert for photo-library or camera access and turns the tapped button into
 * an authorization status for the caller. ask moves to the main queue, holding a strong reference
 * to the prompt. present looks for a controller on top of the key window and falls back to another
 * prompt when there is none. Three small helpers pick the buttons, title and message from the
 * permission kind. Each button's handler reports its own status through one shared answer.
 */
#include "platform/components/prompts/PermissionAlertPrompt.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"

#include <utility>
#include <vector>

namespace components {

namespace {

using photos::AuthorizationStatus;
using photos::PermissionKind;

// One button of the alert: its label, its style, and the status reported when it is tapped.
struct Choice {
    const char* title;
    ui::AlertActionStyle style;
    AuthorizationStatus status;
};

// Every kind other than photoLibrary gets the two-button camera set. Buttons are added in the
// order of the returned list.
std::vector<Choice> choicesFor(PermissionKind kind) {
    if (kind == PermissionKind::photoLibrary)
        return {{"Limit Access\u2026", ui::AlertActionStyle::defaultStyle,
                 AuthorizationStatus::limited},
                {"Allow Full Access", ui::AlertActionStyle::defaultStyle,
                 AuthorizationStatus::authorized},
                {"Don't Allow", ui::AlertActionStyle::cancel, AuthorizationStatus::denied}};
    return {{"Don't Allow", ui::AlertActionStyle::cancel, AuthorizationStatus::denied},
            {"OK", ui::AlertActionStyle::defaultStyle, AuthorizationStatus::authorized}};
}

// The name is wrapped in curly quotes, e.g. "Pad" with the camera gives “Pad” Would Like to Access
// the Camera.
std::string titleFor(PermissionKind kind, const std::string& applicationName) {
    const char* what = kind == PermissionKind::photoLibrary ? "Your Photos" : "the Camera";
    return "\u201C" + applicationName + "\u201D Would Like to Access " + what;
}

// Only photoLibrary gets the album sentence; every other kind gets the camera sentence.
std::string messageFor(PermissionKind kind) {
    return kind == PermissionKind::photoLibrary
               ? "Your pictures are saved into the application's album."
               : "The camera takes the photos you turn into sketches.";
}

} // namespace

PermissionAlertPrompt::PermissionAlertPrompt(std::string applicationName,
                                             std::shared_ptr<photos::PermissionPrompt> fallback)
    : m_applicationName(std::move(applicationName)), m_fallback(std::move(fallback)) {
}

void PermissionAlertPrompt::ask(PermissionKind kind,
                                std::function<void(AuthorizationStatus)> answer) {
    // Views belong to the main thread, whichever thread asks.
    dispatch::mainQueue().async(
        [self = shared_from_this(), kind, answer = std::move(answer)]() mutable {
            self->present(kind, std::move(answer));
        });
}

void PermissionAlertPrompt::present(PermissionKind kind,
                                    std::function<void(AuthorizationStatus)> answer) {
    const auto window = ui::Window::keyWindow();
    const auto presenter = window ? window->topPresentedViewController() : nullptr;
    if (!presenter) {
        // With no presenter the fallback receives the same kind and answer.
        m_fallback->ask(kind, std::move(answer));
        return;
    }
    auto alert = ui::AlertController::make(titleFor(kind, m_applicationName), messageFor(kind),
                                           ui::AlertControllerStyle::alert);
    // One heap copy of the answer is shared by every button handler.
    auto shared = std::make_shared<std::function<void(AuthorizationStatus)>>(std::move(answer));
    for (const auto& choice : choicesFor(kind)) {
        // Each handler captures its own status by value, so a tap on "Limit Access…" reports
        // limited.
        alert->addAction(ui::AlertAction::make(
            choice.title, choice.style,
            [shared, status = choice.status](ui::AlertAction&) { (*shared)(status); }));
    }
    presenter->present(alert, true);
}

} // namespace components
