//===- album/ViewerChrome.h - The look both image viewers share -----------===//
//
// The viewers' bottom-bar buttons: a 100 x 40 custom button, the house's
// ink-on-fill title on its ink at half opacity (common/HouseStyle.h), 8-point
// corners, found by its title. `insertNavigationBar` adds a bar to a view
// pinned to its left and right edges and to the top of its safe area.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class NavigationBar;
class View;
} // namespace ui

namespace album {

std::shared_ptr<ui::Button> makeViewerBarButton(const std::string& title);
void insertNavigationBar(ui::NavigationBar& bar, ui::View& view);

} // namespace album
