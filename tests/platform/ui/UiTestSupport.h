//===- tests/platform/ui/UiTestSupport.h - Windows, fingers and pixels -----===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/app/Window.h"
#include "tests/support/PhoneScreen.h"

#include <cstdint>
#include <memory>

namespace uitest {

using graphics::Point;
using graphics::Rect;

inline std::shared_ptr<ui::Window> makeWindow(double width = testsupport::phoneWidth,
                                              double height = testsupport::phoneHeight) {
    auto window = std::make_shared<ui::Window>(Rect::make(0, 0, width, height));
    window->setBackgroundColor(graphics::Color::white());
    return window;
}

// One finger down and up at the same place (window coordinates).
inline void tap(ui::Window& window, Point at, int finger = 1) {
    window.sendTouches(ui::TouchPhase::began, {{finger, at}});
    window.sendTouches(ui::TouchPhase::ended, {{finger, at}});
}

// One finger from `from` to `to` in `steps` moves, lifted at the end.
inline void drag(ui::Window& window, Point from, Point to, int steps = 5) {
    window.sendTouches(ui::TouchPhase::began, {{1, from}});
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        window.sendTouches(ui::TouchPhase::moved,
                           {{1, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
    }
    window.sendTouches(ui::TouchPhase::ended, {{1, to}});
}

struct Pixel {
    int r, g, b, a;
};

// The stored (premultiplied) pixel at (x, y).
inline Pixel pixelAt(const graphics::Image& image, int x, int y) {
    const std::uint8_t* p = image.bitmap()->row(y) + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

inline bool near(Pixel p, int r, int g, int b, int a = 255, int tolerance = 3) {
    auto close = [tolerance](int x, int y) {
        return x - y <= tolerance && y - x <= tolerance;
    };
    return close(p.r, r) && close(p.g, g) && close(p.b, b) && close(p.a, a);
}

} // namespace uitest
