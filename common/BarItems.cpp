//===- common/BarItems.cpp - The navigation-bar pieces every screen shares -===//
#include "common/BarItems.h"

#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace housestyle {

namespace {

// Every image in this file is looked up here, at the main screen's scale, so each icon is fetched
// at the resolution of the display it is drawn on.
graphics::ImagePtr catalogueImage(std::string_view name) {
    return graphics::namedImage(name, foundation::Device::mainScreen().scale);
}

// Frames a custom button at the given size and also pins that size with width and height
// constraints, so layout inside the navigation bar keeps it at exactly width x height points.
std::shared_ptr<ui::Button> makeFixedButton(double width, double height,
                                            std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom,
                                               graphics::Rect::make(0, 0, width, height));
    // The control and event passed on touch-up-inside are ignored; only the stored action runs.
    button->addAction(ui::touchUpInside,
                      [action = std::move(action)](ui::Control&, const ui::Event*) { action(); });
    ui::LayoutConstraint::activate({button->widthAnchor().constraintEqualToConstant(width),
                                    button->heightAnchor().constraintEqualToConstant(height)});
    return button;
}

} // namespace

// The identifier becomes the item's accessibility identifier, the handle by which the item can be
// found without its image.
std::shared_ptr<ui::BarButtonItem> makeTintedBarItem(std::string_view imageName,
                                                     std::string identifier,
                                                     std::function<void()> action) {
    auto item = std::make_shared<ui::BarButtonItem>(
        catalogueImage(imageName), ui::BarButtonItem::Style::done,
        [action = std::move(action)](ui::BarButtonItem&) { action(); });
    item->setTintColor(ink());
    item->setAccessibilityIdentifier(std::move(identifier));
    return item;
}

// The back item is an ordinary tinted item with the "General.ArrowLeft" image; what going back
// means is left entirely to the caller's action.
std::shared_ptr<ui::BarButtonItem> makeBackItem(std::string identifier,
                                                std::function<void()> action) {
    return makeTintedBarItem("General.ArrowLeft", std::move(identifier), std::move(action));
}

// The button keeps the fixed size from `makeFixedButton`, so the image is drawn inside those
// bounds rather than sizing the button.
std::shared_ptr<ui::Button> makeIconButton(std::string_view imageName, double width, double height,
                                           std::function<void()> action) {
    auto button = makeFixedButton(width, height, std::move(action));
    button->setImage(catalogueImage(imageName));
    // Template rendering draws the image in the button's tint instead of its own colours, which is
    // what lets the ink tint set next take effect.
    button->imageView()->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    button->setTintColor(ink());
    return button;
}

// Wraps a button as the item's custom view, so the button's own size, action and look are what the
// bar shows.
std::shared_ptr<ui::BarButtonItem> barItem(const std::shared_ptr<ui::Button>& button) {
    return std::make_shared<ui::BarButtonItem>(button);
}

// A fixed 40 x 22 points keeps the pill the same size whatever the title's font; when the heading
// font is not installed the title keeps the label's own font.
std::shared_ptr<ui::BarButtonItem> makeSaveItem(std::function<void()> action) {
    auto button = makeFixedButton(40, 22, std::move(action));
    button->setTitle("SAVE");
    if (auto font = installedHeadingFont(13))
        button->titleLabel()->setFont(*font);
    button->setTitleColor(inkOnFill());
    button->setBackgroundColor(ink());
    button->layer().setCornerRadius(5);
    button->setAccessibilityIdentifier("SAVE");
    return barItem(button);
}

// The title view is sized from the navigation bar's bounds as they are at the moment of the call.
void setTitleView(ui::ViewController& screen, const std::string& text) {
    const auto navigation = screen.navigationController();
    if (!navigation)
        return;
    const auto barSize = navigation->navigationBar()->bounds().size;
    const auto frame = graphics::Rect::make(0, 0, barSize.width, barSize.height);
    auto titleView = std::make_shared<ui::View>(frame);
    auto label = std::make_shared<ui::Label>(text);
    label->setFrame(frame);
    label->setBackgroundColor(std::nullopt);
    // Two lines let a long title wrap once inside the bar's height.
    label->setNumberOfLines(2);
    label->setTextAlignment(graphics::TextAlignment::left);
    if (auto font = installedHeadingFont(18))
        label->setFont(*font);
    titleView->addSubview(label);
    // The view is set on this screen's own navigation item, so it shows only while this screen is
    // the one on top.
    screen.navigationItem()->setTitleView(titleView);
}

} // namespace housestyle
