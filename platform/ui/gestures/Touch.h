//===- platform/ui/gestures/Touch.h - Fingers on the screen ---------------===//
//
// A `Touch` is one finger from the moment it lands until it lifts: the window
// makes it, hit-tests the view it landed on, and updates its location and
// phase as the finger moves. An `Event` is one moment of input: every touch
// that is down (or just lifted), each with its phase at that moment.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

class Touch;
using Touches = std::vector<std::shared_ptr<Touch>>;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

class Touch {
public:
    Touch(int identifier, graphics::Point windowLocation, double timestamp);

    // The number the input source gave this finger.
    int identifier() const { return m_identifier; }
    TouchPhase phase() const { return m_phase; }
    double timestamp() const { return m_timestamp; }
    // The taps in quick succession at nearly the same place this touch completes (1 or more).
    int tapCount() const { return m_tapCount; }
    // The view the touch landed on (null when it landed on nothing interactive).
    std::shared_ptr<View> view() const { return m_view.lock(); }
    std::shared_ptr<Window> window() const { return m_window.lock(); }
    // Location in a view's bounds coordinates; null means the window.
    graphics::Point location(const View* view) const;
    graphics::Point previousLocation(const View* view) const;
    graphics::Point windowLocation() const { return m_location; }
    // The recognizers this touch is delivered to (the hit view's and its ancestors').
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return m_recognizers;
    }

private:
    friend class Window;
    friend class GestureRecognizer;
    void moveTo(graphics::Point location, TouchPhase phase, double timestamp);
    graphics::Point convertToView(graphics::Point windowPoint, const View* view) const;

    int m_identifier;
    TouchPhase m_phase = TouchPhase::began;
    double m_timestamp;
    int m_tapCount = 1;
    graphics::Point m_location;
    graphics::Point m_previousLocation;
    std::weak_ptr<View> m_view;
    std::weak_ptr<Window> m_window;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    // Cleared when a recognizer cancels the touch in its view.
    bool m_deliveredToView = true;
};

class Event {
public:
    Event(std::vector<std::shared_ptr<Touch>> touches, double timestamp)
        : m_touches(std::move(touches)), m_timestamp(timestamp) {}
    const std::vector<std::shared_ptr<Touch>>& allTouches() const { return m_touches; }
    // The touches that landed on `view` or its descendants.
    std::vector<std::shared_ptr<Touch>> touches(const View& view) const;
    double timestamp() const { return m_timestamp; }

private:
    std::vector<std::shared_ptr<Touch>> m_touches;
    double m_timestamp;
};

} // namespace ui
