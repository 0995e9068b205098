//===- platform/ui/app/Screen.cpp - The device's display ------------------===//
#include "platform/ui/app/Screen.h"

#include "platform/foundation/Device.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

// The origin is always (0, 0). The size is read from the device's point metrics on every call.
graphics::Rect Screen::bounds() const {
    const auto metrics = foundation::Device::mainScreen();
    return graphics::Rect::make(0, 0, metrics.widthPoints, metrics.heightPoints);
}

double Screen::scale() const {
    return foundation::Device::mainScreen().scale;
}

// An unspecified style is reported as light. The scale is read fresh from the device.
TraitCollection Screen::traitCollection() const {
    return {m_style == UserInterfaceStyle::unspecified ? UserInterfaceStyle::light : m_style,
            scale()};
}

} // namespace ui
