//===- common/BarItems.h - The navigation-bar pieces every screen shares ---===//
//
// Screens build their navigation items in code, all alike:
//  - a tinted item: a catalogue image at the main screen's scale, done style,
//    tinted ink (HouseStyle.h); the back item is "General.ArrowLeft";
//  - an icon button: a custom button showing a catalogue image tinted ink, of
//    a fixed size, wrapped by `barItem` to sit on the bar;
//  - the SAVE item: a custom button titled "SAVE" in the heading font at 13
//    points when it is installed, `inkOnFill` on `ink`, corner radius 5,
//    40 x 22 points, found by the identifier "SAVE";
//  - the title view: a plain view the size of the navigation bar holding a
//    two-line, left-aligned label in the heading font at 18 points when it is
//    installed (the label's own font otherwise).
// Each runs its action on touch-up-inside; to drop the action with its screen,
// pass `foundation::weakly(this, &Screen::method)`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class BarButtonItem;
class Button;
class ViewController;
} // namespace ui

namespace housestyle {

std::shared_ptr<ui::BarButtonItem>
makeTintedBarItem(std::string_view imageName, std::string identifier, std::function<void()> action);
std::shared_ptr<ui::BarButtonItem> makeBackItem(std::string identifier,
                                                std::function<void()> action);

std::shared_ptr<ui::Button> makeIconButton(std::string_view imageName, double width, double height,
                                           std::function<void()> action);
std::shared_ptr<ui::BarButtonItem> barItem(const std::shared_ptr<ui::Button>& button);

std::shared_ptr<ui::BarButtonItem> makeSaveItem(std::function<void()> action);

// Sets `screen`'s title view when it is in a navigation controller; nothing otherwise.
void setTitleView(ui::ViewController& screen, const std::string& text);

} // namespace housestyle
