/*
 * On activation, opens the share screen only when a picture is waiting. The check reads storage
 * without removing anything; the share screen removes the picture when it appears. A missing
 * storyboard, scene, window, side-menu container or navigation controller ends this silently.
 */
#include "app/SharedPictureReceiver.h"

#include "app/SceneDelegate.h"
#include "app/ShareExtensionEngineVC.h"
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"

void app::receiveSharedPicture(SceneDelegate& delegate) {
    auto& storage = SharedStorageManager::shared();
    if (!storage.image(storage.ShareExtensionDataIdentifier))
        return;
    auto board = ui::Storyboard::named("Main");
    auto share =
        board ? board->instantiate<ShareExtensionEngineVC>(ShareExtensionEngineVC::sceneIdentifier)
              : nullptr;
    if (!share || !delegate.window)
        return;
    auto container = std::dynamic_pointer_cast<components::SideMenuController>(
        delegate.window->rootViewController());
    auto navigation = container ? std::dynamic_pointer_cast<ui::NavigationController>(
                                      container->contentViewController())
                                : nullptr;
    if (!navigation)
        return;
    // Popping to the root first puts the share screen directly above the home screen, even if
    // other screens were open.
    navigation->popToRootViewController(true);
    navigation->pushViewController(share, true);
}
