//===- platform/components/progress/ProgressHUD.h - The progress overlay ------------===//
//
// The overlay a screen puts up while work runs: the key window dims with black
// at 40%, and a white rounded panel in its middle holds a turning wheel and,
// when given, one short status line. While it is up it takes every touch, so
// nothing underneath can be tapped.
//
//   ProgressHUD::show();            // fades in over 0.25 s on the clock
//   ProgressHUD::dismiss();         // fades out, then leaves the window
//
// There is one overlay for the process. Showing it again while it is up keeps
// the one overlay (and updates its status); dismissing it when it is not up does
// nothing, so screens may dismiss on every result without counting. A show that
// arrives during the fade-out takes the overlay back. With no key window (a
// scripted run) show does nothing.
//
// Main thread only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>
#include <string>

namespace ui {
class View;
}

namespace components {

class ProgressHUD {
public:
    static constexpr double fadeDuration = 0.25;
    static constexpr double dimmingAlpha = 0.4;

    static void show(std::string status = {});
    static void dismiss();
    // Up or coming up: shown and not yet asked to go.
    static bool isVisible();
    // The overlay's view while it is in a window, else null.
    static std::shared_ptr<ui::View> overlayView();
};

} // namespace components
