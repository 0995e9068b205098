//===- shell/VisibleScreens.h - What a window shows, as screens -------------===//
//
// The controllers a person sees in a window: the top of what is presented,
// then down through its children whose views are on screen (a navigation
// controller shows only its top; a side menu its content, and its menu while
// open). Back is what Escape does in the window, the first that applies: an
// alert or sheet on top takes its cancel action (an alert with one button, that
// button); the share sheet is cancelled; an open side menu closes; a pushed or
// presented screen's back control (the screen's own left bar item when it has
// one: editors show an interstitial on their way out; else the navigation bar's
// back, which pops); a presented screen outside a navigation stack taps its own
// close control (identifier "Close" or "….Close", or a "Close" or "Cancel"
// button). The root of a stack that nobody presented has no Back.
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

namespace shell {

// Whether a person can see the view: in the window, inside its bounds, and neither
// it nor an ancestor hidden or transparent.
bool isShownOnScreen(const ui::View& view);

// Front-most first: presented controllers, then the deepest children.
std::vector<ui::ViewControllerPtr> visibleControllers(const ui::Window& window);

// The storyboard identifiers of the visible controllers that came from a storyboard.
std::vector<std::string> visibleScreenIdentifiers(const ui::Window& window);

// Goes back from what is in front (see above); answers false (and does nothing)
// when nothing there can go back: an alert without a cancel action, a screen
// without a close control, or the root of the stack in front.
bool goBack(ui::Driver& driver);

} // namespace shell
