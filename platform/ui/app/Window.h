//===- platform/ui/app/Window.h - The root of a view tree that receives input -===//
//
// A window is the view at the root of what is on screen. It carries the
// safe-area insets of the device (status bar, home indicator) and is where
// input enters the toolkit: the shell and the test driver report fingers with
// `sendTouches`, and the window turns them into touches and an event, hit-tests
// each new finger, runs the gesture recognizers of the views under it and calls
// the views' touch handlers.
//
// The window holds its root view controller, whose view fills it (see
// ViewController.h for the controllers themselves).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/gestures/Touch.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class ViewController;

// One finger in a `sendTouches` report: a stable id and a location in the window.
struct TouchPoint {
    int identifier = 0;
    Point location;
};

class Window : public View {
public:
    explicit Window(Rect frame = {});

    // A window is its own window.
    std::shared_ptr<Window> window() const override;

    // The insets every view's safe area derives from.
    EdgeInsets windowSafeAreaInsets() const { return m_safeAreaInsets; }
    void setSafeAreaInsets(EdgeInsets insets);

    // The controller whose view fills the window, or null.
    const std::shared_ptr<ViewController>& rootViewController() const {
        return m_rootViewController;
    }
    // Puts `controller`'s view in the window, sized to it and following its size. When the
    // window is visible (not hidden) the old root disappears and the new one appears,
    // unanimated and synchronously.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // The controller on top of what the window shows: the root's presented controllers
    // followed to the last one.
    std::shared_ptr<ViewController> topPresentedViewController() const;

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

protected:
    std::optional<EdgeInsets> rootSafeAreaInsets() const override { return m_safeAreaInsets; }

private:
    void deliver(const Event& event, const std::vector<std::shared_ptr<Touch>>& changed,
                 TouchPhase phase);
    void deliverToViews(const Event& event, const std::vector<std::shared_ptr<Touch>>& changed,
                        TouchPhase phase);
    void prepareNewTouch(Touch& touch);

    std::shared_ptr<ViewController> m_rootViewController;
    EdgeInsets m_safeAreaInsets;
    std::vector<std::shared_ptr<Touch>> m_touches;
    // Where and when the last tap ended, to count taps in a row.
    Point m_lastTapLocation;
    double m_lastTapTime = -1;
    int m_lastTapCount = 0;
};

} // namespace ui
