#include "shell/ProgramAssembly.h"

#include "ads/AdsNibs.h"
#include "album/AlbumScenes.h"
#include "app/MainStoryboard.h"
#include "app/ShareExtensionEngineVC.h"
#include "platform/ui/app/Application.h"

foundation::Result<void> launchVelmora() {
    registerAdsNibs();
    SceneMap scenes = albumScenes();
    scenes.insert_or_assign(ShareExtensionEngineVC::sceneIdentifier, shareExtensionScene());
    launchApplication(scenes);
    if (!ui::Application::shared().keyWindow())
        return foundation::Error{foundation::ErrorKind::notFound, "the application made no window"};
    return {};
}
