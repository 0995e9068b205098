//===- platform/ui/Window.h - The root of a view tree that receives input ---===//
//
// A window is the view at the root of what is on screen. It carries the
// safe-area insets of the device (status bar, home indicator) and is where
// input enters the toolkit: the shell and the test driver report fingers with
// `sendTouches`, and the window turns them into touches and an event, hit-tests
// each new finger, runs the gesture recognizers of the views under it and calls
// the views' touch handlers.
//
// Applications, scenes and view controllers (the key window's root controller)
// are built on top of this by the controller layer.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

// One finger in a `sendTouches` report: a stable id and a location in the window.
struct TouchPoint {
    int identifier = 0;
    Point location;
};

class Window : public View {
public:
    explicit Window(Rect frame = {});

    // The insets every view's safe area derives from.
    EdgeInsets windowSafeAreaInsets() const { return m_safeAreaInsets; }
    void setSafeAreaInsets(EdgeInsets insets);

    // The key window receives input from the shell; making one key unmakes the other.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();

    // Reports fingers: `began` adds new ids, `moved` updates them, `ended` and `cancelled`
    // lift them. Fingers already down and not named keep their place (stationary).
    // Unknown ids in moved/ended reports are ignored.
    void sendTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    // The fingers down now.
    const std::vector<std::shared_ptr<Touch>>& activeTouches() const { return m_touches; }

private:
    void deliver(const Event& event, const std::vector<std::shared_ptr<Touch>>& changed,
                 TouchPhase phase);
    void deliverToViews(const Event& event, const std::vector<std::shared_ptr<Touch>>& changed,
                        TouchPhase phase);
    void prepareNewTouch(Touch& touch);

    EdgeInsets m_safeAreaInsets;
    std::vector<std::shared_ptr<Touch>> m_touches;
    // Where and when the last tap ended, to count taps in a row.
    Point m_lastTapLocation;
    double m_lastTapTime = -1;
    int m_lastTapCount = 0;
};

} // namespace ui
