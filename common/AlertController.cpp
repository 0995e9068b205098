//===- common/AlertController.cpp - The one-button alert --------------------===//
#include "common/AlertController.h"

#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"

void AlertController::showAlert(const std::string& title, const std::string& message,
                                std::function<void()> completion) {
    auto alert = ui::AlertController::make(title, message, ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::make("OK", ui::AlertActionStyle::defaultStyle,
                                           [completion = std::move(completion)](ui::AlertAction&) {
                                               if (completion)
                                                   completion();
                                           }));
    auto window = ui::Window::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root)
        return;
    // A root that already presents a screen (the album's viewer) would refuse the
    // alert; the screen on top shows it instead.
    auto presenter = root->presentedViewController() ? window->topPresentedViewController() : root;
    presenter->present(alert, true);
}
