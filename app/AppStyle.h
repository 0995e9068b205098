//===- app/AppStyle.h - Colours, fonts and the back item of the shell ------===//
//
// The shell's screens take their colours from the asset catalogue through
// `appColor` (black when a colour is missing), and their titles from
// "CabinSketch-Bold".
// The back item (image "General.ArrowLeft", done style, tinted "App.Black") is
// the left item of every screen that closes itself.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "editors/EditorChrome.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/BarButtonItem.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ui {
class ViewController;
}

// "CabinSketch-Bold" at `size`, or the bold system face when it is not installed.
graphics::Font titleFont(double size);

namespace app {

// A bar item with the catalogue image `imageName` tinted "App.Black" that runs
// `action` on `screen` while the screen exists.
ui::BarButtonItemPtr makeTintedBarItem(std::string_view imageName,
                                       const std::shared_ptr<ui::ViewController>& screen,
                                       std::function<void()> action);

// Puts the back item on `screen`'s navigation item; it runs `didClickBack`.
void installBackItem(ui::ViewController& screen, std::function<void()> didClickBack);

} // namespace app
