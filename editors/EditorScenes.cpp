/*
 * Builds the storyboard scenes of the editing screens in code and registers the filter thumbnail's
 * nib. Each scene pairs a factory that makes the controller with a builder that makes its root
 * view. The builder casts the controller to its concrete type and lays the views out with the
 * shared editing layout. It then stores each view in the controller's typed member and also
 * connects it under its outlet name. Data sources and delegates receive a shared pointer to the
 * controller itself, cast to the interface each setter expects.
 */
#include "editors/EditorScenes.h"

#include "common/HouseStyle.h"
#include "editors/EditingLayout.h"
#include "editors/FilterCell.h"
#include "editors/FilterImageVC.h"
#include "editors/FrameCell.h"
#include "editors/PictureFrameVC.h"
#include "editors/ResultImageVC.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/Font.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/collections/CollectionViewFlowLayout.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/StackView.h"

namespace {

using namespace editinglayout;
using ui::LayoutConstraint;

// Wide enough for "Saturation".
constexpr double sliderLabelWidth = 78;

// Minimum and maximum are set before the value, so the value is taken against the intended range.
std::shared_ptr<ui::Slider> makeSlider(double minimum, double maximum, double value) {
    auto slider = std::make_shared<ui::Slider>();
    slider->setMinimumValue(minimum);
    slider->setMaximumValue(maximum);
    slider->setValue(value);
    return slider;
}

std::shared_ptr<ui::View> buildFilterImageView(ui::ViewController& controller) {
    // A reference dynamic_cast throws std::bad_cast if the scene is paired with another controller
    // type.
    auto& screen = dynamic_cast<FilterImageVC&>(controller);
    // strongSelf gives a shared pointer to the controller, which is handed to the strip as both
    // data source and delegate.
    auto self = foundation::strongSelf(&screen);
    auto root = makeRoot();

    auto strip = addStrip(*root);
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));

    auto picture = addPicture(*root, *strip);

    auto board = addBoard(*root, *picture);
    // The board starts hidden. FilterImageVC fades it in when the selected thumbnail is tapped
    // again.
    board->setHidden(true);

    // These starting values are the ones FilterImageVC::resetSliderValues restores: brightness 0
    // in −0.5…0.5, contrast and saturation 1 in 0…2, and blend 0 in 0…1.
    auto brightness = makeSlider(-0.5, 0.5, 0);
    auto contrast = makeSlider(0, 2, 1);
    auto option = makeSlider(0, 2, 1);
    auto blend = makeSlider(0, 1, 0);
    auto brightnessRow = makeSliderRow("Brightness", brightness, sliderLabelWidth);
    auto contrastRow = makeSliderRow("Contrast", contrast, sliderLabelWidth);
    auto optionRow = makeSliderRow("Saturation", option, sliderLabelWidth);
    auto blendRow = makeSliderRow("Blend", blend, sliderLabelWidth);
    auto column = ui::StackView::make({brightnessRow, contrastRow, optionRow, blendRow});
    column->setAxis(ui::LayoutAxis::vertical);
    column->setSpacing(4);
    board->addSubview(column);
    // The column is pinned inside the board with 10-point and margin insets, so the board's height
    // follows the column's height, which changes as rows are hidden or shown.
    ui::pinToSuperview(*column, 10, housestyle::margin, 10, housestyle::margin);

    // Each view is stored in its typed member and also connected under its outlet name, and the
    // two lists must stay in step.
    screen.filteredImageView = picture;
    screen.collectionView = strip;
    screen.adjustmentBoardContainer = board;
    screen.brightnessView = brightnessRow;
    screen.contrastView = contrastRow;
    screen.optionView = optionRow;
    screen.blendView = blendRow;
    screen.brightnessSlider = brightness;
    screen.contrastSlider = contrast;
    screen.optionSlider = option;
    screen.blendSlider = blend;
    const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
        {"filteredImageView", picture},
        {"collectionView", strip},
        {"adjustmentBoardContainer", board},
        {"brightnessView", brightnessRow},
        {"contrastView", contrastRow},
        {"optionView", optionRow},
        {"blendView", blendRow},
        {"brightnessSlider", brightness},
        {"contrastSlider", contrast},
        {"optionSlider", option},
        {"blendSlider", blend}};
    for (const auto& [name, view] : outlets)
        screen.connectOutlet(name, view);
    return root;
}

std::shared_ptr<ui::View> buildPictureFrameView(ui::ViewController& controller) {
    auto& screen = dynamic_cast<PictureFrameVC&>(controller);
    auto self = foundation::strongSelf(&screen);
    auto root = makeRoot();

    auto strip = addStrip(*root);
    // FrameCell cells come from the storyboard prototype, made by this factory whenever the strip
    // needs a new one.
    strip->registerClass([] { return FrameCell::makeFromStoryboard(); }, "FrameCell");
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));

    // The stage is only the grey ground between the safe area's top and the strip. The scroll view
    // is centred on it rather than filling it.
    auto stage = add(*root, std::make_shared<ui::View>());
    stage->setBackgroundColor(housestyle::pictureGround);
    LayoutConstraint::activate(
        {stage->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->topAnchor()),
         stage->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
         stage->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
         stage->bottomAnchor().constraintEqualTo(strip->topAnchor(), -8)});

    auto scroll = add(*root, std::make_shared<ui::ScrollView>());
    scroll->setClipsToBounds(true);
    scroll->setBackgroundColor(graphics::Color::white());
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(4);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    // The controller is reached as a scroll-view delegate through its collection-view delegate
    // interface.
    scroll->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegate>(self)));
    // The height is the root's width × 1.25, taken from the root's frame: a root 390 points wide
    // gives 487.5. The constraint is kept in heightViewConstraint so the screen can change it
    // later.
    auto height =
        scroll->heightAnchor().constraintEqualToConstant(root->bounds().size.width * 1.25);
    LayoutConstraint::activate({scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                scroll->centerYAnchor().constraintEqualTo(stage->centerYAnchor()),
                                height});

    // Placed by frame: the screen fits it to the frame area (zooming scales it).
    auto picture = std::make_shared<ui::ImageView>();
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setClipsToBounds(true);
    scroll->addSubview(picture);

    // The frame image view is added after the scroll view, so it lies on top of the zoomable
    // picture. It matches the scroll view's four edges, and scaleToFill stretches the frame art to
    // that rectangle.
    auto frame = add(*root, std::make_shared<ui::ImageView>());
    frame->setContentMode(ui::ContentMode::scaleToFill);
    LayoutConstraint::activate(
        {frame->topAnchor().constraintEqualTo(scroll->topAnchor()),
         frame->leadingAnchor().constraintEqualTo(scroll->leadingAnchor()),
         frame->bottomAnchor().constraintEqualTo(scroll->bottomAnchor()),
         frame->trailingAnchor().constraintEqualTo(scroll->trailingAnchor())});

    screen.collectionView = strip;
    screen.scrollView = scroll;
    screen.editImageView = picture;
    screen.frameImageView = frame;
    screen.heightViewConstraint = height;
    const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {{"collectionView", strip},
                                                                         {"scrollView", scroll},
                                                                         {"editImageView", picture},
                                                                         {"frameImageView", frame}};
    for (const auto& [name, view] : outlets)
        screen.connectOutlet(name, view);
    return root;
}

std::shared_ptr<ui::View> buildResultImageView(ui::ViewController& controller) {
    auto& screen = dynamic_cast<ResultImageVC&>(controller);
    auto root = makeRoot();
    // The ad container is square: its height equals the main screen's width, and it is as wide as
    // the root.
    const double adHeight = foundation::Device::mainScreen().widthPoints;

    auto ad = add(*root, std::make_shared<ui::View>());
    LayoutConstraint::activate(
        {ad->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
         ad->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
         ad->heightAnchor().constraintEqualToConstant(adHeight),
         ad->bottomAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->bottomAnchor())});

    auto picture = add(*root, std::make_shared<ui::ImageView>());
    picture->setContentMode(ui::ContentMode::scaleAspectFit);
    picture->setBackgroundColor(housestyle::pictureGround);
    picture->layer().setCornerRadius(12);
    picture->setClipsToBounds(true);
    // The picture fills the rest of the screen with margin insets on all sides, its bottom a
    // margin above the ad.
    LayoutConstraint::activate(
        {picture->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->topAnchor(),
                                                housestyle::margin),
         picture->leadingAnchor().constraintEqualTo(root->leadingAnchor(), housestyle::margin),
         picture->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -housestyle::margin),
         picture->bottomAnchor().constraintEqualTo(ad->topAnchor(), -housestyle::margin)});

    screen.resultImageView = picture;
    screen.nativeAdView = ad;
    screen.connectOutlet("resultImageView", picture);
    screen.connectOutlet("nativeAdView", ad);
    return root;
}

} // namespace

std::map<std::string, ui::Storyboard::Scene, std::less<>> editors::editorScenes() {
    // The keys are the storyboard identifiers, and FilterImageVC instantiates "PictureFrameVC" and
    // "ResultImageVC" through them.
    return {
        {"FilterImageVC",
         {[](ui::Storyboard&) { return std::make_shared<FilterImageVC>(); }, buildFilterImageView}},
        {"PictureFrameVC",
         {[](ui::Storyboard&) { return std::make_shared<PictureFrameVC>(); },
          buildPictureFrameView}},
        {"ResultImageVC",
         {[](ui::Storyboard&) { return std::make_shared<ResultImageVC>(); }, buildResultImageView}},
    };
}

// Registers a builder for the nib named "FilterCell". The owner argument is ignored, and the
// result holds just the cell.
void editors::registerEditorNibs() {
    ui::Nib::registerNib("FilterCell", [](const std::shared_ptr<ui::OutletOwner>&) {
        // The cell is 70 × 70 points. Its image view fills the content view with zero insets, and
        // clipping trims the aspect-filled thumbnail to the cell.
        auto cell = std::make_shared<FilterCell>(graphics::Rect::make(0, 0, 70, 70));
        auto image = std::make_shared<ui::ImageView>();
        image->setContentMode(ui::ContentMode::scaleAspectFill);
        image->setClipsToBounds(true);
        cell->contentView()->addSubview(image);
        ui::pinToSuperview(*image, 0, 0, 0, 0);
        // The image view is stored in the cell's weak imageView member and connected as the outlet
        // "imageView". FilterImageVC::cellForItem sets the thumbnail through that member.
        cell->imageView = image;
        cell->connectOutlet("imageView", image);
        return std::vector<std::shared_ptr<ui::View>>{cell};
    });
}
