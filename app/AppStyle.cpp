/*
 * Builds the shell's tinted image bar items and the back item made from them, and picks the title
 * font with a fallback to the bold system face.
 */
#include "app/AppStyle.h"

#include "platform/foundation/Device.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/controllers/ViewController.h"

graphics::Font titleFont(double size) {
    if (auto font = graphics::Font::named("CabinSketch-Bold", size))
        return *font;
    return graphics::Font::system(size, graphics::FontWeight::bold);
}

ui::BarButtonItemPtr app::makeTintedBarItem(std::string_view imageName,
                                            const std::shared_ptr<ui::ViewController>& screen,
                                            std::function<void()> action) {
    // The catalogue image is loaded at the main screen's scale.
    const double scale = foundation::Device::mainScreen().scale;
    auto item = std::make_shared<ui::BarButtonItem>(graphics::namedImage(imageName, scale),
                                                    ui::BarButtonItem::Style::done);
    // The handler ignores the item argument and just runs action; screen is the target.
    item->setTarget(screen, [action = std::move(action)](ui::BarButtonItem&) { action(); });
    item->setTintColor(appColor("App.Black"));
    item->setAccessibilityIdentifier(std::string(imageName));
    return item;
}

void app::installBackItem(ui::ViewController& screen, std::function<void()> didClickBack) {
    // shared_from_this requires screen to be owned by a shared pointer already.
    screen.navigationItem()->setLeftBarButtonItem(app::makeTintedBarItem(
        "General.ArrowLeft", screen.shared_from_this(), std::move(didClickBack)));
}
