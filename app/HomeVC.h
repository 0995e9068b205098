//===- app/HomeVC.h - The home screen ---------------------------------------===//
//
// The root of the content navigation stack, where every picture enters: the
// sketch and cartoon buttons ask for a source ("Select photo": "Take photo",
// "From Library", "Cancel"), the camera path checks camera access, the picker
// hands its photo (laid on white when it is transparent) to the crop view
// pushed on the stack, and the cropped picture — made upright at scale 1, every
// pixel kept, at once: nothing heavy runs on the main thread after Done — goes
// to the editor named by `nameVCPush` ("ArtCartoonVC", else
// "FilterImageVC"), instantiated from this screen's storyboard and pushed
// with the picture in `imageSeleted`. One second later the crop view is taken
// out of the stack as it is then, so going back from the editor lands here
// and a screen left in that second stays gone.
//
// The album button opens "AlbumVC" after a photo-library check, the camera
// button presents "SketchCameraVC" after a camera check; a refused check shows
// the permission alert, whose OK opens the application's Settings page.
//
// When its view loads it logs "select_content", loads the filter catalogue
// (the main thread waits), sets the side menu's width to 250 points, builds its
// bar (the "ic_menu" item reveals the menu) and observes the ads switch: on, it
// shows its native-ad slot and loads a Medium ad unless the current one is
// presenting; off, the ad container leaves the screen for good. Each time it
// has appeared it asks for tracking authorisation.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/components/crop/CropViewController.h"
#include "platform/components/picker/ImagePickerController.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>

class AdsNative;

namespace ui {
class Button;
}

class HomeVC : public ui::ViewController,
               public components::ImagePickerControllerDelegate,
               public components::CropViewControllerDelegate {
public:
    // The storyboard identifiers of the editors and of the screens opened from here.
    static constexpr const char* filterEditorScene = "FilterImageVC";
    static constexpr const char* cartoonEditorScene = "ArtCartoonVC";
    static constexpr const char* albumScene = "AlbumVC";
    static constexpr const char* sketchCameraScene = "SketchCameraVC";
    // How long the crop view stays below the editor.
    static constexpr double cropRemovalDelay = 1.0;

    std::string nameVCPush = filterEditorScene;
    ui::BarButtonItemPtr leftBarButton;
    std::weak_ptr<ui::Button> sketchButton;
    std::weak_ptr<ui::Button> artCartoonButton;
    std::weak_ptr<ui::View> nativeAdView;
    std::weak_ptr<ui::View> nativeAdViewContainer;
    std::shared_ptr<AdsNative> adNative;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didClickMenu();
    void didClick2DSketch();
    void didClickArtCartoon();
    void didClickAlbum();
    void didClickSketchCamera();
    bool canPerformUnwindAction(std::string_view action) const override;

    void imagePickerControllerDidFinishPickingMediaWithInfo(
        components::ImagePickerController& picker,
        const components::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(components::ImagePickerController& picker) override;
    void cropViewControllerDidCropToImage(components::CropViewController& controller,
                                          graphics::ImagePtr image, graphics::Rect cropRect,
                                          int angle) override;

    // The picture an editor receives for a cropped image (see the file comment).
    static graphics::ImagePtr preparedForEditor(const graphics::ImagePtr& cropped);

private:
    void setupNavigationBar();
    void applyAdsSwitch();
    void loadNativeAd();
    void removeNativeAdContainer();
    void showPhotoSourceSheet(bool isSketch);
    void openCamera();
    void openPhotoLibrary();
    void showPermissionAlert(bool isPhotos);
    void openAppSettings();
    void presentCropView(graphics::ImagePtr image);
    void handleCroppedImage(const graphics::ImagePtr& cropped);
    void removeCropControllersFromStack();
};

namespace app {

// The view of the home scene, with its outlets connected to `home`.
std::shared_ptr<ui::View> buildHomeView(HomeVC& home);

} // namespace app
