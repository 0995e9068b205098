/*
 * Launch hook: it sets up the appearance, the backend and ads in that order, then keeps a
 * screen-sized window that is never shown. Every connecting scene gets one named configuration.
 */
#include "app/AppDelegate.h"

#include "ads/AdmodConfiguration.h"
#include "app/AppAppearance.h"
#include "platform/backend/BackendCore.h"
#include "platform/foundation/Device.h"
#include "platform/ui/app/Window.h"

bool AppDelegate::didFinishLaunching(ui::Application&, const ui::LaunchOptions&) {
    // The appearance is set first so that bars created later, the scene's included, pick up the
    // title look.
    AppAppearance::setup();
    backend::BackendCore::configure();
    AdmodConfiguration::shared().setAllowShowAds(true);
    const auto screen = foundation::Device::mainScreen();
    window = std::make_shared<ui::Window>(
        graphics::Rect::make(0, 0, screen.widthPoints, screen.heightPoints));
    return true;
}

ui::SceneConfiguration AppDelegate::configurationForConnecting(ui::Application&,
                                                               const ui::SceneSession& session) {
    return {"Default Configuration", session.role()};
}

// Discarded sessions need no cleanup here.
void AppDelegate::didDiscardSceneSessions(ui::Application&,
                                          const std::vector<std::shared_ptr<ui::SceneSession>>&) {
}
