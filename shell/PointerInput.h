//===- shell/PointerInput.h - Mouse, wheel and keys as a phone's input ------===//
//
// Turns what a desktop person does into what the interface expects, in window
// points (the window divides pixels by its scale first):
//
//   - the left button pressed, dragged and released is one finger down, moved
//     and lifted (so a held button is a long press), through hit testing;
//   - the wheel scrolls the scroll view under the pointer, 40 points a notch,
//     within its content;
//   - Ctrl + wheel, and a trackpad's pinch, is two fingers about the pointer
//     moving apart (up, or spreading) or together, lifted once no notch has
//     come for `pinchIdleSeconds`;
//   - Escape is Back: it closes what is in front (VisibleScreens.h);
//   - a picture file dropped on the window goes to the image picker when one is
//     shown; otherwise it is handed to `onDroppedElsewhere` (the share road).
//
// Everything runs on the main thread. Answers say whether the interface may
// have changed, so the window knows to draw.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <functional>
#include <optional>

class PointerInput {
public:
    static constexpr double pointsPerNotch = 40;
    static constexpr double pinchStepPerNotch = 0.1;
    static constexpr double pinchIdleSeconds = 0.25;

    void press(graphics::Point point);
    void move(graphics::Point point);
    void release(graphics::Point point);
    // `notchesDown`: positive when the wheel turns towards the person (the content
    // moves up, as a finger drags it up). `notchesRight` likewise.
    bool wheel(graphics::Point point, double notchesRight, double notchesDown);
    // `factor` > 1 spreads the two fingers.
    void pinch(graphics::Point point, double factor);
    bool escape();
    bool drop(const std::filesystem::path& file);
    // Lifts a pinch whose notches stopped; answers whether it did.
    bool finishIdlePinch();
    bool isPressed() const { return m_pressed; }

    std::function<void(const std::filesystem::path&)> onDroppedElsewhere;

private:
    bool m_pressed = false;
    struct Pinch {
        graphics::Point centre;
        double halfDistance;
        double lastNotch;
    };
    std::optional<Pinch> m_pinch;
};
