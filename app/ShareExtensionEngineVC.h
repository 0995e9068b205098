//===- app/ShareExtensionEngineVC.h - The screen of a shared photo ----------===//
//
// Opened by the hand-off (SharedPictureReceiver.h) above the home screen. Each time it
// appears it takes the picture waiting in the shared defaults — removing the
// key only once it has read an image there — and shows it in a separate main
// queue block; with nothing waiting it keeps the picture it has. Its two
// buttons choose the editor ("FilterImageVC" or "ArtCartoonVC") and present
// the crop view modally; the cropped picture is prepared as the home screen
// prepares it, the crop view goes away without animation, and the editor is
// pushed above this screen (home, share screen, editor). Back pops it.
// Without a picture the buttons do nothing.
//
// Storyboard "Main", identifier "ShareExtensionEngine" (`shareExtensionScene`).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "app/SharedStorageManager.h"
#include "platform/components/crop/CropViewController.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/gestures/GestureRecognizer.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

class ShareExtensionEngineVC : public ui::ViewController,
                               public components::CropViewControllerDelegate,
                               public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* sceneIdentifier = "ShareExtensionEngine";

    SharedStorageManager& shareStorageManager = SharedStorageManager::shared();
    std::string nameVCPush = "FilterImageVC";
    std::weak_ptr<ui::ImageView> ShareExtensionDataImageView;
    graphics::ImagePtr shareExtensionImage;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void didClick2DSketch();
    void didClickArtCartoon();
    void didClickBack();

    graphics::ImagePtr readSharedImage();
    void chooseEditor(const std::string& identifier);
    void presentCropView(graphics::ImagePtr image);
    void handleCroppedImage(const graphics::ImagePtr& cropped);

    void cropViewControllerDidCropToImage(components::CropViewController& controller,
                                          graphics::ImagePtr image, graphics::Rect cropRect,
                                          int angle) override;
    bool shouldRequireFailureOf(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }
};

namespace app {

ui::Storyboard::Scene shareExtensionScene();

} // namespace app
