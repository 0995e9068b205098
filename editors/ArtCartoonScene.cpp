/*
 * Builds the style editor's view in code in place of a storyboard scene. It lays out a strip of
 * style thumbnails served by the controller, the picture below it, and a board holding three
 * preset buttons and a blend slider. Each view is stored on the controller's fields and also
 * connected as a named outlet. `artCartoonScenes` registers this builder under the controller's
 * scene identifier, together with a factory that makes the controller.
 */
#include "editors/ArtCartoonScene.h"

#include "common/HouseStyle.h"
#include "editors/ArtCartoonCell.h"
#include "editors/ArtCartoonVC.h"
#include "editors/EditingLayout.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/collections/CollectionViewFlowLayout.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/StackView.h"

namespace {

using namespace editinglayout;
using ui::LayoutConstraint;

// Buttons are told apart by their title and their tag; this file gives Clear tag 0, Screen tag 1
// and Overlay tag 2. The image shows a filled circle when `selected`, and the height is fixed at
// 44 points.
std::shared_ptr<ui::Button> makePreset(const std::string& title, int tag, bool selected) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setTag(tag);
    // The leading space keeps the title off the circle beside it.
    button->setTitle(" " + title);
    button->setTitleColor(housestyle::ink());
    button->titleLabel()->setFont(graphics::Font::system(13, graphics::FontWeight::medium));
    button->setImage(graphics::namedImage(selected ? "General.Circle.Selected" : "General.Circle",
                                          foundation::Device::mainScreen().scale));
    button->setContentEdgeInsets({0, 4, 0, 4});
    button->setAccessibilityIdentifier("ArtCartoonVC.preset." + title);
    LayoutConstraint::activate({button->heightAnchor().constraintEqualToConstant(44)});
    return button;
}

std::shared_ptr<ui::View> buildArtCartoonView(ui::ViewController& controller) {
    // The reference dynamic_cast throws std::bad_cast if the scene is given any controller other
    // than ArtCartoonVC.
    auto& screen = dynamic_cast<ArtCartoonVC&>(controller);
    auto self = foundation::strongSelf(&screen);
    auto root = makeRoot();

    auto strip = addStrip(*root);
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));

    // The picture is placed against the strip and the board against the picture, so they must be
    // built in this order.
    auto picture = addPicture(*root, *strip);
    picture->setAccessibilityIdentifier("ArtCartoonVC.editImageView");

    auto board = addBoard(*root, *picture);

    // Clear starts shown as selected; the other two do not.
    auto clear = makePreset("Clear", 0, true);
    auto vivid = makePreset("Screen", 1, false);
    auto overlay = makePreset("Overlay", 2, false);
    // The actions capture a weak pointer, so the buttons do not keep the screen alive; a tap after
    // the screen is gone does nothing.
    const std::weak_ptr<ArtCartoonVC> weakScreen = self;
    for (const auto& preset : {clear, vivid, overlay})
        preset->addTarget(self, ui::touchUpInside,
                          [weakScreen](ui::Control& sender, const ui::Event*) {
                              if (auto screen = weakScreen.lock())
                                  screen->didChooseEffect(sender);
                          });
    auto presets = ui::StackView::make({clear, vivid, overlay});
    presets->setDistribution(ui::StackDistribution::fillEqually);
    presets->setSpacing(8);

    // The blend runs from 0 to 1 and starts at 1.
    auto slider = std::make_shared<ui::Slider>();
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setValue(1);
    slider->setAccessibilityIdentifier("ArtCartoonVC.blendSlider");
    auto sliderRow = makeSliderRow("Blend", slider, 56);

    auto column = ui::StackView::make({presets, sliderRow});
    column->setAxis(ui::LayoutAxis::vertical);
    column->setSpacing(4);
    board->addSubview(column);
    ui::pinToSuperview(*column, 8, housestyle::margin, 10, housestyle::margin);

    // Each view is both assigned to its field and announced through `connectOutlet` under the same
    // name as the field.
    screen.editImageView = picture;
    screen.collectionView = strip;
    screen.adjustmentBoardContainer = board;
    screen.blendSlider = slider;
    screen.ClearOptionButton = clear;
    screen.ScreenOptionButton = vivid;
    screen.OverlayOptionButton = overlay;
    const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
        {"editImageView", picture},          {"collectionView", strip},
        {"adjustmentBoardContainer", board}, {"blendSlider", slider},
        {"ClearOptionButton", clear},        {"ScreenOptionButton", vivid},
        {"OverlayOptionButton", overlay}};
    for (const auto& [name, view] : outlets)
        screen.connectOutlet(name, view);
    return root;
}

} // namespace

// The transparent comparator std::less<> lets callers look up a scene by a string_view or a C
// string without building a std::string.
std::map<std::string, ui::Storyboard::Scene, std::less<>> editors::artCartoonScenes() {
    return {
        {ArtCartoonVC::sceneIdentifier,
         {[](ui::Storyboard&) { return std::make_shared<ArtCartoonVC>(); }, buildArtCartoonView}}};
}

// Registers the nib that ArtCartoonCell is built from.
void editors::registerArtCartoonNibs() {
    ArtCartoonCell::registerNib();
}
