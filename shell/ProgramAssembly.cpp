#include "shell/ProgramAssembly.h"

#include "ads/AdsNibs.h"
#include "app/MainStoryboard.h"
#include "app/ShareExtensionEngineVC.h"
#include "platform/ui/app/Application.h"

foundation::Result<void> launchVelmora() {
    registerAdsNibs();
    SceneMap scenes;
    scenes.emplace(ShareExtensionEngineVC::sceneIdentifier, shareExtensionScene());
    launchApplication(scenes);
    if (!ui::Application::shared().keyWindow())
        return foundation::Error{foundation::ErrorKind::notFound, "the application made no window"};
    return {};
}
