//===- platform/ui/controls/Control.h - Views that send actions -----------===//
//
// A control turns touches into control events and sends the actions registered
// for them, with itself as sender and the event that caused them (none when
// the control was changed from code and chooses to report it).
//
// Touch tracking follows the phone: a touch that lands on the control sends
// touch-down and highlights it; moves send drag-inside or drag-outside (inside
// means within 70 points of the bounds); lifting sends touch-up-inside or
// touch-up-outside. Subclasses refine tracking through begin/continue/end.
// A disabled control is transparent to touches.
//
// Controls keep the touches they track: gesture recognizers of other views that
// would begin a tap over a control are refused (`gestureRecognizerShouldBegin`).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/views/View.h"

#include <functional>

namespace ui {

enum ControlEvent : unsigned {
    touchDown = 1 << 0,
    touchDownRepeat = 1 << 1,
    touchDragInside = 1 << 2,
    touchDragOutside = 1 << 3,
    touchUpInside = 1 << 6,
    touchUpOutside = 1 << 7,
    touchCancel = 1 << 8,
    valueChanged = 1 << 12,
    primaryActionTriggered = 1 << 13,
};

// A combination of the flags; `normal` is none of them.
enum ControlState : unsigned {
    normal = 0,
    highlighted = 1 << 0,
    disabled = 1 << 1,
    selected = 1 << 2,
};

class Control : public View {
public:
    // `event` is null for actions sent without touches.
    using Action = std::function<void(Control& sender, const Event* event)>;

    // Within this distance outside the bounds a touch still counts as inside.
    static constexpr double touchSlop = 70;

    explicit Control(Rect frame = {});

    // `events` is a combination of ControlEvent flags.
    void addAction(unsigned events, Action action);
    // Skipped once `target` is gone: target-action with a weak target.
    void addTarget(std::weak_ptr<const void> target, unsigned events, Action action);
    void removeAllActions();
    void sendActions(unsigned events, const Event* event);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    std::shared_ptr<View> hitTest(Point point, const Event* event) override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;

protected:
    // Answers whether to keep tracking the touch.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch& touch, const Event& event);
    virtual void cancelTracking(const Event& event);
    // Called when enabled, selected or highlighted changes.
    virtual void stateDidChange();

private:
    struct Target {
        std::weak_ptr<const void> target;
        bool weak;
        unsigned events;
        Action action;
    };
    bool isTrackedTouch(const Touches& touches) const;

    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    std::weak_ptr<Touch> m_trackedTouch;
};

} // namespace ui
