//===- app/AppDelegate.h - Launch ------------------------------------------===//
//
// The application's delegate. Launch, in order: the navigation bars' title
// look (AppAppearance), the backend-services core, then the ads switch turned
// on, whose change handler starts loading the first interstitial (no other
// launch step loads an ad); finally a window the size of the main screen is
// kept in `window`. That window is never made key nor shown: the visible
// window is the scene's, built by the storyboard "Main".
//
// Every connecting scene gets the configuration "Default Configuration" with
// its session's role.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Application.h"

#include <memory>

namespace ui {
class Window;
}

class AppDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window;

    bool didFinishLaunching(ui::Application& application,
                            const ui::LaunchOptions& options) override;
    ui::SceneConfiguration configurationForConnecting(ui::Application& application,
                                                      const ui::SceneSession& session) override;
    void didDiscardSceneSessions(ui::Application& application,
                                 const std::vector<std::shared_ptr<ui::SceneSession>>&) override;
};
