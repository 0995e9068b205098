//===- platform/ui/app/Screen.h - The device's display --------------------===//
//
// The main screen: its bounds in points and its scale come from the device
// (foundation::Device, 390 x 844 points at scale 3 unless configured), and its
// interface style (light unless the shell or a test chooses dark) is the
// trait every controller inherits unless it overrides it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {

class Screen {
public:
    static Screen& main();

    graphics::Rect bounds() const;
    double scale() const;
    UserInterfaceStyle userInterfaceStyle() const { return m_style; }
    void setUserInterfaceStyle(UserInterfaceStyle style) { m_style = style; }
    TraitCollection traitCollection() const;

private:
    Screen() = default;
    UserInterfaceStyle m_style = UserInterfaceStyle::light;
};

} // namespace ui
