/*
 * Registers the delegate's factory under the manifest's class name and, on each activation, runs
 * the replaceable activation work, which starts as the shared-picture hand-off.
 */
#include "app/SceneDelegate.h"

#include "app/SharedPictureReceiver.h"

#include <memory>

void SceneDelegate::registerClass() {
    ui::SceneDelegate::registerClass(className, [] { return std::make_shared<SceneDelegate>(); });
}

std::function<void(SceneDelegate&)>& SceneDelegate::activationWork() {
    static std::function<void(SceneDelegate&)> work = app::receiveSharedPicture;
    return work;
}

void SceneDelegate::didBecomeActive(ui::WindowScene&) {
    // If the work has been set to an empty function, activation does nothing.
    if (const auto& work = activationWork())
        work(*this);
}
