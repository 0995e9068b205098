/*
 * Puts the application together and launches it. It registers nibs and the image-selected input,
 * gathers the album, editor, sketch camera and share scenes into one map, and installs the
 * deletion confirmation. It then launches with those scenes and checks that a key window appeared.
 */
#include "shell/ProgramAssembly.h"

#include "ads/AdsNibs.h"
#include "album/AlbumScenes.h"
#include "app/MainStoryboard.h"
#include "app/SceneInputs.h"
#include "app/ShareExtensionEngineVC.h"
#include "common/AppConfiguration.h"
#include "editors/ArtCartoonScene.h"
#include "editors/ArtCartoonVC.h"
#include "editors/SketchCameraCell.h"
#include "editors/SketchCameraVC.h"
#include "platform/components/prompts/DeletionAlertConfirmation.h"
#include "platform/ui/app/Application.h"

foundation::Result<void> shell::launchVelmora() {
    ads::registerAdsNibs();
    editors::registerArtCartoonNibs();
    editors::registerSketchCameraCellNib();
    app::registerImageSeletedInput<ArtCartoonVC>("ArtCartoonVC");
    SceneMap scenes = album::albumScenes();
    scenes.merge(editors::artCartoonScenes());
    // `insert_or_assign` replaces any scene already filed under the same identifier.
    scenes.insert_or_assign("SketchCameraVC", editors::sketchCameraScene());
    scenes.insert_or_assign(ShareExtensionEngineVC::sceneIdentifier, app::shareExtensionScene());
    // The library asks in the window before photos are deleted; without a window
    // nobody can agree, and they are kept.
    photos::setDeletionConfirmation(std::make_shared<components::DeletionAlertConfirmation>(
        AppConfiguration::shared().appName,
        std::make_shared<photos::ScriptedDeletionConfirmation>(false)));
    app::launchApplication(scenes);
    // The launch itself reports nothing, so success is judged by whether it left a key window.
    if (!ui::Application::shared().keyWindow())
        return foundation::Error{foundation::ErrorKind::notFound, "the application made no window"};
    return {};
}
