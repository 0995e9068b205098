/*
 * Runs the shared-photo screen. The scene factory builds the view and wires the image outlet and
 * both card actions. viewDidAppear takes the waiting picture from shared storage. A card records
 * the editor and presents the crop view, and the crop callback prepares the picture and pushes the
 * editor once the crop view is dismissed. `shareExtensionImage` (set on appear, needed by the
 * cards) and `nameVCPush` (set on choosing, read after cropping) carry state between these steps.
 * Closures hold only weak pointers, so they do nothing once the screen is gone.
 */
#include "app/ShareExtensionEngineVC.h"

#include "app/CardButton.h"
#include "app/HomeVC.h"
#include "app/SceneInputs.h"
#include "common/AppConfiguration.h"
#include "common/BarItems.h"
#include "common/HouseStyle.h"
#include "common/ImageHelpers.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The cast is static, so `controller` must be a ShareExtensionEngineVC. The shared pointer it
// returns serves as the delegate for the pop gesture and the crop view.
std::shared_ptr<ShareExtensionEngineVC> screenOf(ui::ViewController& controller) {
    return foundation::strongSelf(&static_cast<ShareExtensionEngineVC&>(controller));
}

// The shared picture on a soft grey card filling the upper part, a line of
// guidance, and the two editor cards below it.
class ShareView : public ui::View {
public:
    void build() {
        setBackgroundColor(graphics::Color::white());
        frameCard = std::make_shared<ui::View>();
        frameCard->setBackgroundColor(graphics::Color{0.95, 0.95, 0.96, 1});
        frameCard->layer().setCornerRadius(14);
        addSubview(frameCard);
        picture = std::make_shared<ui::ImageView>();
        picture->setContentMode(ui::ContentMode::scaleAspectFit);
        picture->setAccessibilityIdentifier("sharedImage");
        frameCard->addSubview(picture);
        hint = std::make_shared<ui::Label>("Choose a look for the shared photo");
        hint->setFont(graphics::Font::system(15));
        hint->setTextColor(housestyle::secondaryInk());
        hint->setTextAlignment(graphics::TextAlignment::center);
        addSubview(hint);
        sketch = CardButton::make("ic_sketch", "Sketch", "Pencil, coal and colour looks", true);
        cartoon =
            CardButton::make("ic_cartoon", "Art Cartoon", "Painting styles from your photo", true);
        addSubview(sketch);
        addSubview(cartoon);
    }

    // The cards are stacked upward from the bottom, and the picture card takes the remaining
    // space. For example, with height 844 and insets of 47 top and 34 bottom: bottom = 794,
    // cardsTop = 794 - 204 = 590, the sketch card spans 590–686, the cartoon card spans 698–794,
    // the hint sits at 554, and the frame card runs from 63 with height 590 - 48 - 63 = 479. The
    // picture is inset 10 points on each side.
    void layoutSubviews() override {
        ui::View::layoutSubviews();
        const auto size = bounds().size;
        const auto insets = safeAreaInsets();
        const double margin = 16;
        const double width = size.width - 2 * margin;
        const double cardsHeight = 2 * 96 + 12;
        const double bottom = size.height - insets.bottom - 16;
        const double cardsTop = bottom - cardsHeight;
        sketch->setFrame(graphics::Rect::make(margin, cardsTop, width, 96));
        cartoon->setFrame(graphics::Rect::make(margin, cardsTop + 108, width, 96));
        hint->setFrame(graphics::Rect::make(margin, cardsTop - 36, width, 22));
        const double top = insets.top + 16;
        frameCard->setFrame(graphics::Rect::make(margin, top, width, cardsTop - 48 - top));
        picture->setFrame(frameCard->bounds().insetBy(10, 10));
    }

    std::shared_ptr<ui::View> frameCard;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> hint;
    std::shared_ptr<CardButton> sketch;
    std::shared_ptr<CardButton> cartoon;
};

} // namespace

void ShareExtensionEngineVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(AppConfiguration::shared().appName);
    navigationItem()->setLeftBarButtonItem(housestyle::makeBackItem(
        "General.ArrowLeft", foundation::weakly(this, &ShareExtensionEngineVC::didClickBack)));
    // The pop gesture's delegate becomes this screen, whose shouldRequireFailureOf answers true
    // for every pair.
    if (auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setDelegate(screenOf(*this));
}

void ShareExtensionEngineVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Reading removes the key, so a later appearance with nothing new waiting returns null and the
    // current picture stays.
    auto image = readSharedImage();
    if (!image)
        return;
    shareExtensionImage = image;
    // The image view is set in a later main-queue block; if the screen or view is gone by then,
    // nothing is set.
    dispatch::mainQueue().async(
        [weak = std::weak_ptr<ShareExtensionEngineVC>(screenOf(*this)), image] {
            if (auto screen = weak.lock())
                if (auto view = screen->ShareExtensionDataImageView.lock())
                    view->setImage(image);
        });
}

// The key is removed only when an image was read and the defaults exist; otherwise it stays for
// the next read.
graphics::ImagePtr ShareExtensionEngineVC::readSharedImage() {
    const auto& key = shareStorageManager.ShareExtensionDataIdentifier;
    auto image = shareStorageManager.image(key);
    if (image && shareStorageManager.userDefaults)
        shareStorageManager.userDefaults->removeObject(key);
    return image;
}

void ShareExtensionEngineVC::didClick2DSketch() {
    chooseEditor(HomeVC::filterEditorScene);
}

void ShareExtensionEngineVC::didClickArtCartoon() {
    chooseEditor(HomeVC::cartoonEditorScene);
}

void ShareExtensionEngineVC::didClickBack() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

// With no picture, nothing happens. The identifier is stored before the crop view opens because
// handleCroppedImage reads it after cropping.
void ShareExtensionEngineVC::chooseEditor(const std::string& identifier) {
    if (!shareExtensionImage)
        return;
    nameVCPush = identifier;
    presentCropView(shareExtensionImage);
}

void ShareExtensionEngineVC::presentCropView(graphics::ImagePtr image) {
    // The crop view receives the picture flattened onto white, is presented full screen, and
    // reports back to this screen.
    auto crop = std::make_shared<components::CropViewController>(
        components::CropViewCroppingStyle::defaultStyle, common::flattenedOntoWhite(image));
    crop->setDoneButtonTitle("Done");
    crop->setCancelButtonTitle("Cancel");
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    crop->setDelegate(screenOf(*this));
    present(crop, true);
}

// The crop rectangle and angle are not used.
void ShareExtensionEngineVC::cropViewControllerDidCropToImage(components::CropViewController&,
                                                              graphics::ImagePtr image,
                                                              graphics::Rect, int) {
    handleCroppedImage(image);
}

void ShareExtensionEngineVC::handleCroppedImage(const graphics::ImagePtr& cropped) {
    auto picture = HomeVC::preparedForEditor(cropped);
    // Any value other than the cartoon identifier selects the filter editor; for example, the
    // default "FilterImageVC" gives the filter scene.
    const char* identifier = nameVCPush == HomeVC::cartoonEditorScene ? HomeVC::cartoonEditorScene
                                                                      : HomeVC::filterEditorScene;
    auto board = storyboard();
    auto editor = board ? board->instantiateViewController(identifier) : nullptr;
    // If there is no storyboard, no scene, or no matching registered setter, this returns before
    // dismissing, so the crop view stays up.
    if (!editor || !app::setImageSeleted(identifier, *editor, std::move(picture)))
        return;
    // The crop view is dismissed without animation first, and the editor is pushed only in the
    // completion. This leaves the stack as home, share screen, editor.
    dismiss(false, [weak = std::weak_ptr<ShareExtensionEngineVC>(screenOf(*this)), editor] {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (auto navigation = screen->navigationController())
            navigation->pushViewController(editor, true);
    });
}

ui::Storyboard::Scene app::shareExtensionScene() {
    // The first function makes the screen. The second builds its view, connects the image outlet,
    // and wires each card to the screen through a weak pointer.
    return {[](ui::Storyboard&) { return std::make_shared<ShareExtensionEngineVC>(); },
            [](ui::ViewController& controller) {
                auto& screen = static_cast<ShareExtensionEngineVC&>(controller);
                auto view = std::make_shared<ShareView>();
                view->build();
                const auto device = foundation::Device::mainScreen();
                view->setFrame(graphics::Rect::make(0, 0, device.widthPoints, device.heightPoints));
                screen.connectOutlet("ShareExtensionDataImageView", view->picture);
                screen.ShareExtensionDataImageView = view->picture;
                const std::weak_ptr<ui::ViewController> weak = screen.shared_from_this();
                view->sketch->addAction(ui::touchUpInside, [weak](ui::Control&, const ui::Event*) {
                    if (auto self = weak.lock())
                        static_cast<ShareExtensionEngineVC&>(*self).didClick2DSketch();
                });
                view->cartoon->addAction(ui::touchUpInside, [weak](ui::Control&, const ui::Event*) {
                    if (auto self = weak.lock())
                        static_cast<ShareExtensionEngineVC&>(*self).didClickArtCartoon();
                });
                return view;
            }};
}
