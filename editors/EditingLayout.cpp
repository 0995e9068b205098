/*
 * Builds the view tree the editing screens share, one piece per call, each piece placed by
 * constraints against the root or against a piece made before it. The order of calls matters:
 * addStrip comes first, since addPicture pins the picture's bottom to the strip's top, and
 * addBoard comes after that, since the board's bottom follows the picture's. Each add* call goes
 * through `add`, so the piece becomes a subview of the root with autoresizing-mask constraints
 * turned off. makeSliderRow builds a row for the caller to place.
 */
#include "editors/EditingLayout.h"

#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Font.h"
#include "platform/ui/collections/CollectionViewFlowLayout.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/Label.h"

namespace editinglayout {

using ui::LayoutConstraint;

std::shared_ptr<ui::View> makeRoot() {
    // The root is placed by frame rather than by constraints, at the main screen's full size in
    // points, so its bounds are known before any layout pass.
    const auto screen = foundation::Device::mainScreen();
    auto root = std::make_shared<ui::View>(
        graphics::Rect::make(0, 0, screen.widthPoints, screen.heightPoints));
    root->setBackgroundColor(graphics::Color::white());
    return root;
}

std::shared_ptr<ui::CollectionView> addStrip(ui::View& root) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::horizontal;
    auto strip = add(root, std::make_shared<ui::CollectionView>(graphics::Rect{}, layout));
    strip->setBackgroundColor(graphics::Color::white());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setAlwaysBounceHorizontal(true);
    // The trailing and bottom constants are negative because they move the strip in from the
    // root's trailing edge and up from the safe area's bottom. The fixed height, equal to the
    // thumbnail side, makes the strip one thumbnail tall.
    LayoutConstraint::activate(
        {strip->leadingAnchor().constraintEqualTo(root.leadingAnchor(), housestyle::margin),
         strip->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -housestyle::margin),
         strip->heightAnchor().constraintEqualToConstant(housestyle::thumbnailSide),
         strip->bottomAnchor().constraintEqualTo(root.safeAreaLayoutGuide()->bottomAnchor(), -8)});
    return strip;
}

std::shared_ptr<ui::ImageView> addPicture(ui::View& root, ui::View& strip) {
    auto picture = add(root, std::make_shared<ui::ImageView>());
    picture->setBackgroundColor(housestyle::pictureGround);
    picture->setContentMode(ui::ContentMode::scaleAspectFit);
    picture->setClipsToBounds(true);
    // Interaction is turned on so that gesture recognizers added to the picture receive touches.
    picture->setUserInteractionEnabled(true);
    // The picture has no fixed height. It takes whatever is left between the safe area's top and 8
    // points above the strip.
    LayoutConstraint::activate(
        {picture->topAnchor().constraintEqualTo(root.safeAreaLayoutGuide()->topAnchor()),
         picture->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
         picture->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
         picture->bottomAnchor().constraintEqualTo(strip.topAnchor(), -8)});
    return picture;
}

std::shared_ptr<ui::View> addBoard(ui::View& root, ui::View& picture) {
    auto board = add(root, std::make_shared<ui::View>());
    board->setBackgroundColor(graphics::Color{1, 1, 1, 0.9});
    board->layer().setCornerRadius(12);
    board->layer().setShadowOpacity(0.12);
    board->layer().setShadowRadius(8);
    board->layer().setShadowOffset({0, 2});
    // Only the sides and the bottom are constrained, so the board's height comes from the content
    // the caller pins inside it.
    LayoutConstraint::activate(
        {board->leadingAnchor().constraintEqualTo(root.leadingAnchor(), housestyle::margin),
         board->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -housestyle::margin),
         board->bottomAnchor().constraintEqualTo(picture.bottomAnchor(), -12)});
    return board;
}

std::shared_ptr<ui::StackView> makeSliderRow(const std::string& title,
                                             const std::shared_ptr<ui::Slider>& slider,
                                             double labelWidth) {
    auto label = std::make_shared<ui::Label>(title);
    label->setFont(graphics::Font::system(13, graphics::FontWeight::medium));
    label->setTextColor(housestyle::ink());
    // A fixed label width lines up the sliders of all rows built with the same width.
    LayoutConstraint::activate({label->widthAnchor().constraintEqualToConstant(labelWidth)});
    slider->setMinimumTrackTintColor(housestyle::ink());
    slider->setMaximumTrackTintColor(graphics::Color::grey(0.85));
    auto row = ui::StackView::make({label, slider});
    row->setSpacing(12);
    row->setAlignment(ui::StackAlignment::center);
    return row;
}

} // namespace editinglayout
