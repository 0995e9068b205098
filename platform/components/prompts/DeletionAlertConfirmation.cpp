/*
 * Shows an alert asking whether photos may be deleted, or hands the request to a fallback when
 * nothing can present it. confirm moves to the main queue, and the captured shared pointer keeps
 * the object alive until the alert is built. present builds and shows the alert there. Each button
 * calls the same answer: Cancel passes false and Delete passes true.
 */
#include "platform/components/prompts/DeletionAlertConfirmation.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"

#include <utility>

namespace components {

DeletionAlertConfirmation::DeletionAlertConfirmation(
    std::string applicationName, std::shared_ptr<photos::DeletionConfirmation> fallback)
    : m_applicationName(std::move(applicationName)), m_fallback(std::move(fallback)) {
}

// shared_from_this needs the object to be owned by a shared pointer already. Without one it throws
// std::bad_weak_ptr, so this is never called on a stack instance.
void DeletionAlertConfirmation::confirm(int count, std::function<void(bool allowed)> answer) {
    // Views belong to the main thread, whichever thread asks.
    dispatch::mainQueue().async(
        [self = shared_from_this(), count, answer = std::move(answer)]() mutable {
            self->present(count, std::move(answer));
        });
}

void DeletionAlertConfirmation::present(int count, std::function<void(bool allowed)> answer) {
    const auto window = ui::Window::keyWindow();
    const auto presenter = window ? window->topPresentedViewController() : nullptr;
    // The fallback gets the same count and answer when there is no key window or no controller on
    // top of it.
    if (!presenter) {
        m_fallback->confirm(count, std::move(answer));
        return;
    }
    // A count of 1 gives the singular sentence. Any other count gives the plural, e.g. 3 gives
    // "These 3 photos will be deleted from the photo library."
    const std::string message = count == 1 ? "This photo will be deleted from the photo library."
                                           : "These " + std::to_string(count) +
                                                 " photos will be deleted from the photo library.";
    auto alert =
        ui::AlertController::make(photos::deletionConfirmationTitle(m_applicationName, count),
                                  message, ui::AlertControllerStyle::alert);
    // The answer is moved into one heap copy, so both action handlers call the same function
    // object rather than two copies.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel,
                                           [shared](ui::AlertAction&) { (*shared)(false); }));
    alert->addAction(ui::AlertAction::make("Delete", ui::AlertActionStyle::destructive,
                                           [shared](ui::AlertAction&) { (*shared)(true); }));
    presenter->present(alert, true);
}

} // namespace components
