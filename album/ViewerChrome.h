//===- album/ViewerChrome.h - The look both image viewers share -----------===//
//
// The colour assets the viewers use (black where one is missing) and their
// bottom-bar buttons: a 100 x 40 custom button, "App.White" title on "App.Black"
// at half opacity, 8-point corners, found by its title. `insertNavigationBar`
// adds a bar to a view pinned to its left and right edges and to the top of
// its safe area.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class NavigationBar;
class View;
} // namespace ui

graphics::Color viewerColor(std::string_view assetName);
namespace album {

std::shared_ptr<ui::Button> makeViewerBarButton(const std::string& title);
void insertNavigationBar(ui::NavigationBar& bar, ui::View& view);

} // namespace album
