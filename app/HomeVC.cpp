/*
 * Implements the home screen controller: the entry point for a picture, the native-ad slot and the
 * album and camera screens. Control runs from a card tap, through a source sheet or an access
 * check, to an image picker. The picker's delegate callback dismisses it and pushes a crop view,
 * and the crop callback instantiates the chosen editor and later prunes crop views from the
 * navigation stack. nameVCPush carries the editor choice across this chain: the tap sets it and
 * the crop result reads it. Ad display goes through applyAdsSwitch, which runs from viewWillAppear
 * and from the configuration's observer list.
 */
#include "app/HomeVC.h"

#include "ads/AdmodConfiguration.h"
#include "ads/AdmodTrackingPermission.h"
#include "ads/AdsNative.h"
#include "app/AccessChecks.h"
#include "app/SceneInputs.h"
#include "common/AlertController.h"
#include "common/AppConfiguration.h"
#include "common/BarItems.h"
#include "common/Breadcrumb.h"
#include "common/HouseStyle.h"
#include "common/ImageHelpers.h"
#include "effects/ListSketchRefactor.h"
#include "platform/backend/Analytics.h"
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controls/Button.h"

#include <random>

using foundation::strongSelf;
using foundation::weakSelf;

void HomeVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The event's id and name both come from one random number in 0..9; for example 4 gives
    // item_id "id-4" and item_name 4.
    std::random_device source;
    const int n = std::uniform_int_distribution<int>(0, 9)(source);
    backend::Analytics::logEvent(
        "select_content",
        {{"item_id", "id-" + std::to_string(n)}, {"item_name", n}, {"content_type", "cont"}});
    ListSketchRefactor::shared().loadFilters();
    components::SideMenuController::preferences().menuWidth = 250;
    setupNavigationBar();
    // A new entry is added on each view load; whenever the configuration calls its observers, the
    // switch is reapplied to this screen.
    AdmodConfiguration::shared().allowShowAds_Observers.push_back({[screen = strongSelf(this)] {
        screen->applyAdsSwitch();
    }});
}

void HomeVC::setupNavigationBar() {
    navigationItem()->setTitle(AppConfiguration::shared().appName);
    leftBarButton = housestyle::makeTintedBarItem("ic_menu", "ic_menu",
                                                  foundation::weakly(this, &HomeVC::didClickMenu));
    navigationItem()->setLeftBarButtonItem(leftBarButton);
}

void HomeVC::didClickMenu() {
    // Does nothing when this screen is not inside a side-menu container.
    if (auto container = components::sideMenuController(*this))
        container->revealMenu(true);
}

bool HomeVC::canPerformUnwindAction(std::string_view action) const {
    // Only the action named "unwindToHome:" is accepted; every other name returns false.
    return action == "unwindToHome:";
}

void HomeVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The switch is reapplied on each appearance because viewWillDisappear hides the ad view.
    applyAdsSwitch();
}

void HomeVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    AdmodTrackingPermission::requestPermission();
}

void HomeVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Only hides the view; adNative is kept, so on return loadNativeAd skips reloading while that
    // ad is still presenting.
    if (auto adView = nativeAdView.lock())
        adView->setHidden(true);
}

void HomeVC::applyAdsSwitch() {
    if (AdmodConfiguration::shared().allowShowAds()) {
        if (auto adView = nativeAdView.lock())
            adView->setHidden(false);
        loadNativeAd();
    } else {
        removeNativeAdContainer();
    }
}

void HomeVC::loadNativeAd() {
    // A presenting ad is left in place; in any other case a new AdsNative replaces the previous
    // one.
    if (adNative && adNative->isPresenting)
        return;
    auto adView = nativeAdView.lock();
    // Nothing is loaded once the ad view has been released.
    if (!adView)
        return;
    adNative = AdsNative::make(strongSelf(this), adView, AdViewType::Medium);
    adNative->loadAd();
}

void HomeVC::removeNativeAdContainer() {
    // The removal is posted to the main queue and rechecks that the screen and the container still
    // exist; nothing in this file adds the container back.
    dispatch::mainQueue().async([weak = weakSelf(this)] {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (auto container = screen->nativeAdViewContainer.lock())
            container->removeFromSuperview();
    });
}

void HomeVC::didClick2DSketch() {
    // The chosen editor is only recorded here and is read when cropping finishes, in
    // handleCroppedImage.
    nameVCPush = filterEditorScene;
    showPhotoSourceSheet(true);
}

void HomeVC::didClickArtCartoon() {
    nameVCPush = cartoonEditorScene;
    showPhotoSourceSheet(false);
}

void HomeVC::showPhotoSourceSheet(bool isSketch) {
    auto sheet = ui::AlertController::make("Select photo", std::nullopt,
                                           ui::AlertControllerStyle::actionSheet);
    const auto weak = weakSelf(this);
    sheet->addAction(ui::AlertAction::make("Take photo", ui::AlertActionStyle::defaultStyle,
                                           [weak](ui::AlertAction&) {
                                               if (auto screen = weak.lock())
                                                   screen->openCamera();
                                           }));
    sheet->addAction(ui::AlertAction::make("From Library", ui::AlertActionStyle::defaultStyle,
                                           [weak](ui::AlertAction&) {
                                               if (auto screen = weak.lock())
                                                   screen->openPhotoLibrary();
                                           }));
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
    // The sheet builds its buttons with its view, so the view is touched only now.
    sheet->view()->setTintColor(housestyle::ink().withAlpha(0.7));
    // When the sheet is shown as a popover, it points at the tapped card; isSketch only selects
    // which card that is.
    if (auto popover = sheet->popoverPresentationController())
        popover->setSourceView(isSketch ? sketchButton.lock() : artCartoonButton.lock());
    present(sheet, true);
}

void HomeVC::openCamera() {
    // The camera picker is built only after access is granted, and a refusal shows the camera
    // wording of the permission alert.
    app::checkCameraAccess([weak = weakSelf(this)](bool granted) {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!granted) {
            screen->showPermissionAlert(false);
            return;
        }
        auto picker = std::make_shared<components::ImagePickerController>();
        picker->setDelegate(screen);
        picker->setAllowsEditing(false);
        picker->setSourceType(components::ImagePickerSourceType::camera);
        screen->present(picker, true);
    });
}

void HomeVC::openPhotoLibrary() {
    auto picker = std::make_shared<components::ImagePickerController>();
    picker->setDelegate(strongSelf(this));
    picker->setAllowsEditing(false);
    picker->setSourceType(components::ImagePickerSourceType::photoLibrary);
    present(picker, true);
    // The breadcrumb is logged after the presentation has been requested.
    common::logBreadcrumb("Will Enter ImagePickerController", {});
}

void HomeVC::showPermissionAlert(bool isPhotos) {
    const std::string& appName = AppConfiguration::shared().appName;
    // isPhotos chooses between the photo wording and the camera wording; both put the app name in
    // curly quotes.
    const std::string title = isPhotos
                                  ? "\u201C" + appName + "\u201D Would Like to Access your Photos"
                                  : "\u201C" + appName + "\u201D Would Like to Access your Camera";
    const std::string message =
        isPhotos ? "See all your amazing work with " + appName + " by allowing Photos access!"
                 : "Please accept " + appName +
                       " using your Camera to continue with the selected feature!";
    AlertController::showAlert(title, message, [weak = weakSelf(this)] {
        if (auto screen = weak.lock())
            screen->openAppSettings();
    });
}

void HomeVC::openAppSettings() {
    auto& application = ui::Application::shared();
    const auto url = foundation::Url::parse(ui::Application::openSettingsURLString);
    // Returns quietly if the settings URL string does not parse or the application cannot open it;
    // the completion only prints the result.
    if (!url || !application.canOpenURL(*url))
        return;
    application.open(*url, {}, [](bool opened) {
        foundation::consolePrint(std::string("Settings opened: ") + (opened ? "true" : "false"));
    });
}

namespace {

BreadcrumbValue::Dictionary describedInfo(const components::ImagePickerInfo& info) {
    using Key = components::ImagePickerInfoKey;
    static const std::map<Key, const char*> names = {
        {Key::originalImage, "UIImagePickerControllerOriginalImage"},
        {Key::editedImage, "UIImagePickerControllerEditedImage"},
        {Key::cropRect, "UIImagePickerControllerCropRect"},
        {Key::imageURL, "UIImagePickerControllerImageURL"},
        {Key::mediaType, "UIImagePickerControllerMediaType"},
        {Key::mediaURL, "UIImagePickerControllerMediaURL"}};
    BreadcrumbValue::Dictionary described;
    for (const auto& [key, value] : info) {
        described[names.at(key)] = std::visit(
            [](const auto& item) -> BreadcrumbValue {
                using T = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<T, graphics::ImagePtr>) {
                    if (!item)
                        return nullptr;
                    return "<image " + std::to_string(static_cast<int>(item->size().width)) + "x" +
                           std::to_string(static_cast<int>(item->size().height)) + ">";
                } else if constexpr (std::is_same_v<T, foundation::Url>) {
                    return item.absoluteString();
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return item;
                } else {
                    return BreadcrumbValue::List{item.origin.x, item.origin.y, item.size.width,
                                                 item.size.height};
                }
            },
            value);
    }
    return described;
}

// Returns null both when the key is absent and when its value holds another type, so callers test
// a single pointer for both cases.
template <typename T>
const T* infoValue(const components::ImagePickerInfo& info, components::ImagePickerInfoKey key) {
    const auto found = info.find(key);
    return found == info.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

void HomeVC::imagePickerControllerDidFinishPickingMediaWithInfo(
    components::ImagePickerController& picker, const components::ImagePickerInfo& info) {
    using Key = components::ImagePickerInfoKey;
    common::logBreadcrumb("Did Enter ImagePickerController :: Before Cast Image",
                          {{"imageInfo", describedInfo(info)}});
    // Only the original image is used; both pickers are set up with editing off.
    const auto* image = infoValue<graphics::ImagePtr>(info, Key::originalImage);
    // A shared pointer to the picker keeps it alive until the queued dismiss runs.
    auto pickerRef = std::static_pointer_cast<ui::ViewController>(picker.shared_from_this());
    if (image && *image) {
        const auto* imageURL = infoValue<foundation::Url>(info, Key::imageURL);
        const auto* mediaType = infoValue<std::string>(info, Key::mediaType);
        const auto* mediaURL = infoValue<foundation::Url>(info, Key::mediaURL);
        // The second breadcrumb needs all three extra entries, but the picture is used even when
        // they are missing.
        if (imageURL && mediaType && mediaURL) {
            const auto size = (*image)->size();
            common::logBreadcrumb("Did Enter ImagePickerController :: After Cast Image",
                                  {{"imageURL", imageURL->absoluteString()},
                                   {"imagePath", mediaURL->absoluteString()},
                                   {"mediaType", *mediaType},
                                   {"imageSize", BreadcrumbValue::List{size.width, size.height}}});
        }
        // Dismissal is queued, and the crop view is shown only from its completion, so the push
        // starts after the picker has gone.
        dispatch::mainQueue().async([screen = strongSelf(this), pickerRef, picture = *image] {
            pickerRef->dismiss(true, [screen, picture] { screen->presentCropView(picture); });
        });
        return;
    }
    // Reached when the image is missing, of another type or null; the picker is still dismissed,
    // and the alert appears after it.
    common::logBreadcrumb("Did Enter ImagePickerController :: After Cast Image",
                          {{"Cast Image failed", "App didn't crash!"}});
    dispatch::mainQueue().async([pickerRef] {
        pickerRef->dismiss(true, [] {
            AlertController::showAlert(
                "Invalid Image", "Unable to process this image, please select difference one!");
        });
    });
}

void HomeVC::imagePickerControllerDidCancel(components::ImagePickerController& picker) {
    picker.dismiss(true);
}

void HomeVC::presentCropView(graphics::ImagePtr image) {
    auto crop = std::make_shared<components::CropViewController>(
        components::CropViewCroppingStyle::defaultStyle, common::flattenedOntoWhite(image));
    crop->setDoneButtonTitle("Done");
    crop->setCancelButtonTitle("Cancel");
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    crop->setDelegate(strongSelf(this));
    // Without a navigation controller the crop view is never shown, and the picture goes no
    // further.
    if (auto navigation = navigationController())
        navigation->pushViewController(crop, true);
}

void HomeVC::cropViewControllerDidCropToImage(components::CropViewController&,
                                              graphics::ImagePtr image, graphics::Rect, int) {
    // The crop rectangle and angle are ignored; only the cropped image is passed on.
    handleCroppedImage(image);
}

graphics::ImagePtr HomeVC::preparedForEditor(const graphics::ImagePtr& cropped) {
    return common::editablePhoto(cropped);
}

void HomeVC::handleCroppedImage(const graphics::ImagePtr& cropped) {
    auto picture = preparedForEditor(cropped);
    // Any value other than the cartoon identifier falls back to the filter editor.
    const char* identifier =
        nameVCPush == cartoonEditorScene ? cartoonEditorScene : filterEditorScene;
    auto board = storyboard();
    // Returns without pushing if there is no storyboard or the identifier gives no controller, and
    // the crop view then stays on the stack.
    auto editor = board ? board->instantiateViewController(identifier) : nullptr;
    if (!editor)
        return;
    // The picture is handed over before the push, so it is in place before the editor is shown.
    app::setImageSeleted(identifier, *editor, std::move(picture));
    if (auto navigation = navigationController())
        navigation->pushViewController(editor, true);
    // Runs after the push, so the pruning finds the editor already above the crop view.
    removeCropControllersFromStack();
}

void HomeVC::removeCropControllersFromStack() {
    auto navigation = navigationController();
    if (!navigation)
        return;
    // The stack is read when the block runs, not now: whatever the person did in
    // the meantime (going back, opening another screen) stays as it is.
    dispatch::mainQueue().asyncAfter(cropRemovalDelay, [screen = strongSelf(this)] {
        const auto current = screen->navigationController();
        if (!current)
            return;
        // Every CropViewController is dropped wherever it sits; for example [Home, Crop,
        // FilterImage] becomes [Home, FilterImage], set without animation, and a stack with no
        // crop views is left untouched.
        const auto stack = current->viewControllers();
        std::vector<ui::ViewControllerPtr> remaining;
        for (const auto& controller : stack)
            if (!std::dynamic_pointer_cast<components::CropViewController>(controller))
                remaining.push_back(controller);
        if (remaining.size() != stack.size())
            current->setViewControllers(remaining, false);
    });
}

void HomeVC::didClickAlbum() {
    // The handler rechecks the screen, shows the photos alert on refusal, and pushes the album
    // only when both the scene and a navigation controller exist.
    app::checkPhotoLibraryAccess([weak = weakSelf(this)](bool granted) {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!granted) {
            screen->showPermissionAlert(true);
            return;
        }
        auto board = screen->storyboard();
        auto album = board ? board->instantiateViewController(albumScene) : nullptr;
        auto navigation = screen->navigationController();
        if (album && navigation)
            navigation->pushViewController(album, true);
    });
}

void HomeVC::didClickSketchCamera() {
    app::checkCameraAccess([weak = weakSelf(this)](bool granted) {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!granted) {
            screen->showPermissionAlert(false);
            return;
        }
        auto board = screen->storyboard();
        auto camera = board ? board->instantiateViewController(sketchCameraScene) : nullptr;
        if (!camera)
            return;
        // The camera screen is presented over full screen, whereas the album is pushed.
        camera->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
        screen->present(camera, true);
    });
}
