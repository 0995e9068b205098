/*
 * Builds the home screen's view in code and hands its parts to HomeVC. buildHomeView creates a
 * HomeView, has it make its subviews and sizes it to the main screen. It then connects the cards
 * and ad views to the controller, both as named outlets and as its weak-pointer fields, and wires
 * each card's touch-up to a HomeVC action. HomeView's layout stacks everything vertically inside a
 * scroll view, using fixed heights and gaps.
 */
#include "app/CardButton.h"
#include "app/HomeVC.h"
#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/ScrollView.h"

namespace {

// Heading, the two editor cards, the album and camera cards side by side, and
// below them the native ad's container, as wide and as tall as the screen is
// wide; everything scrolls under the bar when the ad does not fit.
class HomeView : public ui::View {
public:
    // Builds the subviews; called once the view is held by a shared pointer.
    void build() {
        setBackgroundColor(graphics::Color::white());
        scroll = std::make_shared<ui::ScrollView>();
        // The scroll view adjusts no insets itself; layoutSubviews places it below the top
        // safe-area inset and adds the bottom inset to the content height.
        scroll->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
        scroll->setAlwaysBounceVertical(true);
        addSubview(scroll);

        heading = std::make_shared<ui::Label>("Make it a sketch");
        heading->setFont(housestyle::headingFont(30));
        heading->setTextColor(housestyle::ink());
        scroll->addSubview(heading);
        subheading = std::make_shared<ui::Label>("Pick a photo, crop it, then choose a look.");
        subheading->setFont(graphics::Font::system(15));
        subheading->setTextColor(housestyle::secondaryInk());
        scroll->addSubview(subheading);

        sketch = CardButton::make("ic_sketch", "Sketch", "Pencil, coal and colour looks", true);
        cartoon =
            CardButton::make("ic_cartoon", "Art Cartoon", "Painting styles from your photos", true);
        album = CardButton::make("ic_album", "Album", "Your finished pictures", false);
        camera = CardButton::make("ic_camera", "Sketch Camera", "Live sketch preview", false);
        for (const auto& card : {sketch, cartoon, album, camera})
            scroll->addSubview(card);

        adContainer = std::make_shared<ui::View>();
        adContainer->setAccessibilityIdentifier("nativeAdViewContainer");
        adView = std::make_shared<ui::View>();
        adView->setAccessibilityIdentifier("nativeAdView");
        adContainer->addSubview(adView);
        scroll->addSubview(adContainer);
    }

    void layoutSubviews() override {
        ui::View::layoutSubviews();
        const auto size = bounds().size;
        const double top = safeAreaInsets().top;
        scroll->setFrame(graphics::Rect::make(0, top, size.width, size.height - top));
        const double margin = 16;
        const double width = size.width - 2 * margin;
        // This is a running offset from the top of the scroll content: the heading sits at 20, the
        // subheading at 60, the first card at 96, the second at 224, the album and camera row at
        // 352, and the ad at 500.
        double y = 20;
        heading->setFrame(graphics::Rect::make(margin, y, width, 38));
        y += 40;
        subheading->setFrame(graphics::Rect::make(margin, y, width, 20));
        y += 36;
        sketch->setFrame(graphics::Rect::make(margin, y, width, 112));
        y += 112 + 16;
        cartoon->setFrame(graphics::Rect::make(margin, y, width, 112));
        y += 112 + 16;
        // Two equal columns with a 16-point gap: on a 375-point-wide view the width is 343, so
        // each card is 163.5 points wide and the camera card starts at x 195.5.
        const double half = (width - 16) / 2;
        album->setFrame(graphics::Rect::make(margin, y, half, 124));
        camera->setFrame(graphics::Rect::make(margin + half + 16, y, half, 124));
        y += 124 + 24;
        double bottom = y;
        // Once removeNativeAdContainer has taken the container out of its superview, this branch
        // is skipped and the content ends 24 points below the cards.
        if (adContainer->superview()) {
            // The ad block is as tall as the main screen is wide, while its width follows this
            // view's bounds.
            const double adSide = foundation::Device::mainScreen().widthPoints;
            adContainer->setFrame(graphics::Rect::make(0, y, size.width, adSide));
            adView->setFrame(graphics::Rect::make(0, 0, size.width, adSide));
            bottom = y + adSide;
        }
        scroll->setContentSize({size.width, bottom + safeAreaInsets().bottom});
    }

    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::Label> heading;
    std::shared_ptr<ui::Label> subheading;
    std::shared_ptr<CardButton> sketch;
    std::shared_ptr<CardButton> cartoon;
    std::shared_ptr<CardButton> album;
    std::shared_ptr<CardButton> camera;
    std::shared_ptr<ui::View> adContainer;
    std::shared_ptr<ui::View> adView;
};

} // namespace

std::shared_ptr<ui::View> app::buildHomeView(HomeVC& home) {
    auto view = std::make_shared<HomeView>();
    view->build();
    const auto screen = foundation::Device::mainScreen();
    view->setFrame(graphics::Rect::make(0, 0, screen.widthPoints, screen.heightPoints));
    home.connectOutlet("sketchButton", view->sketch);
    home.connectOutlet("artCartoonButton", view->cartoon);
    home.connectOutlet("albumButton", view->album);
    home.connectOutlet("sketchCameraButton", view->camera);
    home.connectOutlet("nativeAdView", view->adView);
    home.connectOutlet("nativeAdViewContainer", view->adContainer);
    // The weak fields are filled here as well as through connectOutlet; HomeVC reads them for the
    // popover source and the ad slot.
    home.sketchButton = view->sketch;
    home.artCartoonButton = view->cartoon;
    home.nativeAdView = view->adView;
    home.nativeAdViewContainer = view->adContainer;
    const auto weak = foundation::weakSelf(&home);
    // Each handler holds only a weak reference to the controller, so a tap after HomeVC is gone
    // does nothing; the member-function pointer chooses the action.
    auto wire = [weak](const std::shared_ptr<CardButton>& card, void (HomeVC::*action)()) {
        card->addAction(ui::touchUpInside, [weak, action](ui::Control&, const ui::Event*) {
            if (auto screen = weak.lock())
                ((*screen).*action)();
        });
    };
    wire(view->sketch, &HomeVC::didClick2DSketch);
    wire(view->cartoon, &HomeVC::didClickArtCartoon);
    wire(view->album, &HomeVC::didClickAlbum);
    wire(view->camera, &HomeVC::didClickSketchCamera);
    return view;
}
