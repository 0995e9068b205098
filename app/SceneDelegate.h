//===- app/SceneDelegate.h - The window scene's delegate --------------------===//
//
// The storyboard "Main" builds the scene's window and its root, so connecting
// has nothing to do. Each activation (the first after launch, every return to
// the foreground, the end of a system prompt) runs the activation work, where
// the share-extension hand-off plugs in.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Scene.h"

#include <functional>

class SceneDelegate : public ui::SceneDelegate {
public:
    // The class name the application's manifest gives for this delegate.
    static constexpr const char* className = "SceneDelegate";
    static void registerClass();

    // What every activation runs; nothing until the hand-off is installed.
    static std::function<void(SceneDelegate&)>& activationWork();

    void didBecomeActive(ui::WindowScene& scene) override;
};
