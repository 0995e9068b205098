/*
 * Assembles the scene table for the storyboard "Main" and starts the application with it.
 * shellScenes gives the built-in scenes. registerMainStoryboard layers the editors' scenes and
 * then the caller's over them, registers the editors' nibs and image inputs, and registers the
 * storyboard. launchApplication does that registration before launching.
 */
#include "app/MainStoryboard.h"

#include "app/AboutVC.h"
#include "app/AppDelegate.h"
#include "app/ComingSoonVC.h"
#include "app/HomeVC.h"
#include "app/MenuVC.h"
#include "app/PolicyAndTermVC.h"
#include "app/SceneDelegate.h"
#include "app/SceneInputs.h"
#include "editors/EditorScenes.h"
#include "editors/FilterImageVC.h"
#include "editors/PictureFrameVC.h"
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

// Makes a scene whose first function creates a Screen and whose second builds its view. The
// downcast there holds only for a controller that the same scene's first function made.
template <typename Screen>
ui::Storyboard::Scene sceneOf(std::shared_ptr<ui::View> (*build)(Screen&)) {
    return {[](ui::Storyboard&) { return std::make_shared<Screen>(); },
            [build](ui::ViewController& controller) {
                return build(static_cast<Screen&>(controller));
            }};
}

} // namespace

SceneMap app::shellScenes() {
    SceneMap scenes;
    // The root builds its children through the same board, so "HomeVC" and "MenuVC" must be in the
    // table when Root is instantiated.
    scenes["Root"] = {[](ui::Storyboard& board) -> std::shared_ptr<ui::ViewController> {
        auto content =
            ui::NavigationController::withRoot(board.instantiateViewController("HomeVC"));
        auto menu = board.instantiateViewController("MenuVC");
        return std::make_shared<components::SideMenuController>(content, menu);
    }};
    scenes["HomeVC"] = sceneOf<HomeVC>(&buildHomeView);
    scenes["MenuVC"] = {[](ui::Storyboard&) {
        return std::make_shared<MenuVC>();
    }};
    scenes["AboutVC"] = sceneOf<AboutVC>(&buildAboutView);
    scenes["PolicyAndTermVC"] = sceneOf<PolicyAndTermVC>(&buildPolicyAndTermView);
    scenes["ComingSoonVC"] = sceneOf<ComingSoonVC>(&buildComingSoonView);
    return scenes;
}

void app::registerMainStoryboard(const SceneMap& otherScenes) {
    auto scenes = app::shellScenes();
    // Order sets precedence: editor scenes overwrite shell scenes with the same identifier, and
    // otherScenes then overwrite both.
    for (auto& [identifier, scene] : editors::editorScenes())
        scenes[identifier] = std::move(scene);
    editors::registerEditorNibs();
    app::registerImageSeletedInput<FilterImageVC>("FilterImageVC");
    app::registerImageSeletedInput<PictureFrameVC>("PictureFrameVC");
    for (const auto& [identifier, scene] : otherScenes)
        scenes[identifier] = scene;
    ui::Storyboard::registerStoryboard("Main", "Root", std::move(scenes));
}

ui::InfoManifest app::applicationManifest() {
    ui::InfoManifest manifest;
    manifest.sceneConfigurations["Default Configuration"] = {SceneDelegate::className, "Main"};
    return manifest;
}

bool app::launchApplication(const SceneMap& otherScenes) {
    app::registerMainStoryboard(otherScenes);
    SceneDelegate::registerClass();
    return ui::Application::shared().launch(std::make_shared<AppDelegate>(),
                                            app::applicationManifest());
}
