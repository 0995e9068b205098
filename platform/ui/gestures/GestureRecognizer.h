//===- platform/ui/gestures/GestureRecognizer.h - Turning touches into gestures -===//
//
// A gesture recognizer is attached to a view and watches the touches that land
// on it or its subviews. It moves through states as it reads them:
//
//   possible ─▶ began ─▶ changed … ─▶ ended        continuous gestures (pan, pinch,
//                                  └▶ cancelled     long press)
//   possible ─▶ ended                               discrete gestures (tap)
//   possible ─▶ failed                              the touches were something else
//
// Each move to began, changed, ended or cancelled sends the recognizer's actions
// with the recognizer itself. After its touches have lifted, a recognizer that
// ended, was cancelled or failed returns to possible.
//
// Rules between recognizers that share touches:
//  - a recognizer that must wait for another to fail (`requireToFail`, or the
//    delegate's `shouldRequireFailureOf`) holds its recognition until the other
//    fails, and fails itself when the other recognizes;
//  - once one recognizes, the others still possible fail, unless the delegate
//    lets the two recognize simultaneously;
//  - before leaving possible, the delegate and the views between the touched
//    view and the recognizer's view are asked whether it may begin.
// A recognizer that recognizes with `cancelsTouchesInView` (the default) cancels
// its touches in the views (touchesCancelled) and they see no more of them.
//
// Recognizers follow the dispatch clock for their time limits (tap intervals,
// long-press duration).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/gestures/Touch.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dispatch {
class Timer;
}

namespace ui {

class GestureRecognizer;
class View;

using graphics::Point;

enum class GestureState { possible, began, changed, ended, cancelled, failed };

// Answers a recognizer asks its delegate; every default keeps the standard behaviour.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) {
        return false;
    }
    // True when `recognizer` must wait for `other` to fail.
    virtual bool shouldRequireFailureOf(GestureRecognizer& /*recognizer*/,
                                        GestureRecognizer& /*other*/) {
        return false;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action);
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addAction(Action action);
    // An action that is skipped once `target` is gone: the target-action pattern with a
    // weak target.
    void addTarget(std::weak_ptr<const void> target, Action action);

    GestureState state() const { return m_state; }
    // The view it is attached to (null when detached or when that view is gone).
    std::shared_ptr<View> view() const { return m_view.lock(); }
    bool isEnabled() const { return m_enabled; }
    // Disabling cancels a gesture in progress and fails a possible one.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // This recognizer does not recognize until `other` has failed.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centroid of the touches it tracks, in a view's coordinates (null: the window).
    Point location(const View* view) const;
    int numberOfTouches() const { return static_cast<int>(m_touches.size()); }
    Point locationOfTouch(int index, const View* view) const;
    // True for taps, the gestures a control under the finger keeps for itself.
    virtual bool isTap() const { return false; }

protected:
    // The touches handed to this recognizer, as they come.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    // Back to a fresh start; subclasses clear their own state and call the base.
    virtual void reset();
    // Subclasses move the state machine; the rules above are applied here.
    void setState(GestureState state);
    // Moves to `state` after `seconds` unless cancelled or reset first; scheduling
    // again replaces the move still waiting.
    void setStateAfter(double seconds, GestureState state);
    void cancelDelayedState();
    // The touches of a continuous gesture are gone: it fails if it never began, else
    // moves to `outcome` (ended or cancelled).
    void finishContinuousGesture(GestureState outcome);
    // Every touch handed to this recognizer and not yet lifted.
    const Touches& trackedTouches() const { return m_touches; }

private:
    friend class Window;
    friend class View;

    void attach(const std::shared_ptr<View>& view) { m_view = view; }
    void sendActions();
    bool mayLeavePossible() const;
    // The recognizers this one must wait for: its own list and what its delegate adds.
    std::vector<std::shared_ptr<GestureRecognizer>> failureRequirements() const;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizersSharingTouches() const;
    bool canRecognizeWith(GestureRecognizer& other);
    // Tries to leave possible for `state` (began or ended), waiting or failing as needed.
    void tryToRecognize(GestureState state);
    void enterRecognizedState(GestureState state);
    // Tells the recognizers waiting for this one that it failed or recognized.
    void notifyWaiting();
    void cancelTouchesInViews();
    // Back to possible once the gesture is over and its touches have lifted.
    void finishIfDone();
    // Whether the window should hand it more touches.
    bool acceptsTouches() const;

    struct Target {
        std::weak_ptr<const void> target;
        bool weak;
        Action action;
    };

    GestureState m_state = GestureState::possible;
    std::weak_ptr<View> m_view;
    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::vector<std::weak_ptr<GestureRecognizer>> m_failureRequirements;
    Touches m_touches;
    // Touches since the last reset, so that requirements only wait for recognizers
    // that saw the same sequence.
    bool m_inPlay = false;
    // A recognition held back until required recognizers fail.
    std::optional<GestureState> m_pending;
    std::shared_ptr<dispatch::Timer> m_delayedState;
};

} // namespace ui
