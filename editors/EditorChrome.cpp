/*
 * Builds the navigation-bar pieces the editing screens share: the title view, the back item, icon
 * buttons and the SAVE item. Each builder takes the tap handler as a std::function and moves it
 * into a lambda that drops the sender, so callers pass plain callbacks. Colours go through
 * appColor, and named fonts are applied only when they are found, so a missing asset gives black
 * and a missing font leaves the default font.
 */
#include "editors/EditorChrome.h"

#include "effects/ImageAssets.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/NamedColor.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

graphics::Color appColor(std::string_view name) {
    return graphics::namedColor(name).value_or(graphics::Color::black());
}

void editors::setEditorTitle(ui::ViewController& screen, const std::string& text) {
    const auto navigation = screen.navigationController();
    // Without a navigation controller there is no bar to size against, so the screen is left
    // unchanged.
    if (!navigation)
        return;
    // The size is read once from the bar's current bounds. The title view is not resized if the
    // bar changes later.
    const auto barSize = navigation->navigationBar()->bounds().size;
    const auto frame = graphics::Rect::make(0, 0, barSize.width, barSize.height);
    auto titleView = std::make_shared<ui::View>(frame);
    auto label = std::make_shared<ui::Label>(text);
    label->setFrame(frame);
    // The label has no background, so the title view's area behind the text is not painted by the
    // label.
    label->setBackgroundColor(std::nullopt);
    label->setNumberOfLines(2);
    label->setTextAlignment(graphics::TextAlignment::left);
    if (auto font = graphics::Font::named("CabinSketch-Bold", 18))
        label->setFont(*font);
    titleView->addSubview(label);
    screen.navigationItem()->setTitleView(titleView);
}

std::shared_ptr<ui::BarButtonItem> editors::makeBackItem(std::function<void()> action) {
    auto item = std::make_shared<ui::BarButtonItem>(
        effects::imageAsset("General.ArrowLeft"), ui::BarButtonItem::Style::done,
        [action = std::move(action)](ui::BarButtonItem&) { action(); });
    item->setTintColor(appColor("App.Black"));
    item->setAccessibilityIdentifier("back");
    return item;
}

namespace {

void fixSize(ui::View& view, double width, double height) {
    // The frame sets the starting size, and these two constraints hold that size once constraint
    // layout runs.
    ui::LayoutConstraint::activate({view.widthAnchor().constraintEqualToConstant(width),
                                    view.heightAnchor().constraintEqualToConstant(height)});
}

} // namespace

std::shared_ptr<ui::Button> editors::makeIconButton(std::string_view imageName, double width,
                                                    double height, std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom,
                                               graphics::Rect::make(0, 0, width, height));
    button->setImage(effects::imageAsset(imageName));
    button->imageView()->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    button->setTintColor(appColor("App.Black"));
    button->addAction(ui::touchUpInside,
                      [action = std::move(action)](ui::Control&, const ui::Event*) { action(); });
    // The frame and the constraints carry the same width and height, so the button keeps one size
    // under either kind of placement.
    fixSize(*button, width, height);
    return button;
}

std::shared_ptr<ui::BarButtonItem> editors::makeSaveItem(std::function<void()> action) {
    auto button =
        std::make_shared<ui::Button>(ui::ButtonType::custom, graphics::Rect::make(0, 0, 40, 22));
    button->setTitle("SAVE");
    if (auto font = graphics::Font::named("CabinSketch-Bold", 13))
        button->titleLabel()->setFont(*font);
    button->setTitleColor(appColor("App.White"));
    button->setBackgroundColor(appColor("App.Black"));
    button->layer().setCornerRadius(5);
    button->setAccessibilityIdentifier("SAVE");
    button->addAction(ui::touchUpInside,
                      [action = std::move(action)](ui::Control&, const ui::Event*) { action(); });
    fixSize(*button, 40, 22);
    // The button is wrapped through barItem, the same path callers use for icon buttons.
    return editors::barItem(button);
}

std::shared_ptr<ui::BarButtonItem> editors::barItem(const std::shared_ptr<ui::Button>& button) {
    return std::make_shared<ui::BarButtonItem>(button);
}
