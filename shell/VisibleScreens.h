//===- shell/VisibleScreens.h - What a window shows, as screens -------------===//
//
// The controllers a person sees in a window: the top of what is presented,
// then down through its children whose views are on screen (a navigation
// controller shows only its top; a side menu its content, and its menu while
// open). Back is what a pushed or presented screen's back control does: the
// screen's own left bar item when it has one (editors show an interstitial on
// their way out), else the navigation bar's back, which pops. The root of a
// stack that nobody presented has no Back.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Driver;
class Window;
} // namespace ui

// Whether a person can see the view: in the window, inside its bounds, and neither
// it nor an ancestor hidden or transparent.
bool isShownOnScreen(const ui::View& view);

// Front-most first: presented controllers, then the deepest children.
std::vector<ui::ViewControllerPtr> visibleControllers(const ui::Window& window);

// The storyboard identifiers of the visible controllers that came from a storyboard.
std::vector<std::string> visibleScreenIdentifiers(const ui::Window& window);

// Goes back from the screen in front; answers false (and does nothing) when an
// alert or another screen without a navigation stack is in front, or the stack in
// front is only its root.
bool goBack(ui::Driver& driver);
