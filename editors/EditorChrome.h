//===- editors/EditorChrome.h - Navigation-bar pieces the editors share ----===//
//
// The editing screens build their navigation items in code, all alike:
//  - a title view: a plain view the size of the navigation bar holding a
//    two-line, left-aligned label in "CabinSketch-Bold" 18 (the label's
//    default font when that font is missing);
//  - the back item: "General.ArrowLeft", done style, tinted "App.Black";
//  - the SAVE button: a custom button titled "SAVE" in "CabinSketch-Bold" 13,
//    "App.White" on "App.Black", corner radius 5, 40 x 22 points, wrapped as
//    a bar button item.
// A missing colour is black.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class BarButtonItem;
class Button;
class ViewController;
} // namespace ui

// The named colour of the asset catalogue, black when it has none.
graphics::Color appColor(std::string_view name);

namespace editors {

// Sets `screen`'s title view when it is in a navigation controller; nothing otherwise.
void setEditorTitle(ui::ViewController& screen, const std::string& text);

std::shared_ptr<ui::BarButtonItem> makeBackItem(std::function<void()> action);

// A custom button showing the named icon tinted "App.Black", `width` x `height`
// points, sending `action` on touch-up-inside.
std::shared_ptr<ui::Button> makeIconButton(std::string_view imageName, double width, double height,
                                           std::function<void()> action);

std::shared_ptr<ui::BarButtonItem> makeSaveItem(std::function<void()> action);

// A bar button item whose custom view is `button`.
std::shared_ptr<ui::BarButtonItem> barItem(const std::shared_ptr<ui::Button>& button);

} // namespace editors
