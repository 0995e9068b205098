//===- platform/ui/controllers/Transitioning.h - Custom transitions between controllers -===//
//
// A presentation or dismissal is animated by an animator (`AnimatedTransitioning`)
// that receives a `TransitionContext`: the container view the transition takes
// place in, the controller leaving (`from`) and the one arriving (`to`), their
// views, and the frames they start from and end at. The animator adds the
// arriving view to the container when presenting, animates, and calls
// `completeTransition` when it is done (typically from `ui::animate`'s
// completion, so on the animation clock). The toolkit then sends the
// viewDidAppear / viewDidDisappear callbacks and runs the caller's completion.
//
// A controller's transitioning delegate supplies the animators and, for the
// custom presentation style, the presentation controller. Without a delegate,
// or when it answers null, the toolkit's own animators run: the presented view
// slides up from the bottom edge (fades in for alerts) and back down on
// dismissal, in `defaultTransitionDuration` seconds.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>

namespace ui {

class PresentationController;
class View;
class ViewController;

inline constexpr double defaultTransitionDuration = 0.3;

class TransitionContext {
public:
    TransitionContext(std::shared_ptr<View> container, std::shared_ptr<ViewController> from,
                      std::shared_ptr<ViewController> to, bool animated,
                      std::function<void(bool)> onComplete);

    const std::shared_ptr<View>& containerView() const { return m_container; }
    const std::shared_ptr<ViewController>& fromViewController() const { return m_from; }
    const std::shared_ptr<ViewController>& toViewController() const { return m_to; }
    std::shared_ptr<View> fromView() const;
    std::shared_ptr<View> toView() const;
    bool isAnimated() const { return m_animated; }
    // Where a controller's view stands before and after the transition (in the container);
    // an empty rectangle when the transition does not place it.
    graphics::Rect initialFrame(const ViewController& controller) const;
    graphics::Rect finalFrame(const ViewController& controller) const;
    void setInitialFrame(const ViewController& controller, graphics::Rect frame);
    void setFinalFrame(const ViewController& controller, graphics::Rect frame);
    // Ends the transition; later calls are ignored.
    void completeTransition(bool didComplete);
    bool isCompleted() const { return m_completed; }
    // Transitions are never interactive here, so never cancelled.
    bool transitionWasCancelled() const { return false; }

private:
    std::shared_ptr<View> m_container;
    std::shared_ptr<ViewController> m_from;
    std::shared_ptr<ViewController> m_to;
    bool m_animated;
    std::function<void(bool)> m_onComplete;
    bool m_completed = false;
    graphics::Rect m_fromInitial, m_fromFinal, m_toInitial, m_toFinal;
};

class AnimatedTransitioning {
public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext& context) const = 0;
    virtual void animateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
    // After the toolkit has handled the completion.
    virtual void animationEnded(bool /*transitionCompleted*/) {}
};

class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate() = default;
    virtual std::shared_ptr<AnimatedTransitioning>
    animationControllerForPresented(const std::shared_ptr<ViewController>& /*presented*/,
                                    const std::shared_ptr<ViewController>& /*presenting*/) {
        return nullptr;
    }
    virtual std::shared_ptr<AnimatedTransitioning>
    animationControllerForDismissed(const std::shared_ptr<ViewController>& /*dismissed*/) {
        return nullptr;
    }
    // Asked for the custom presentation style only.
    virtual std::shared_ptr<PresentationController>
    presentationController(const std::shared_ptr<ViewController>& /*presented*/,
                           const std::shared_ptr<ViewController>& /*presenting*/) {
        return nullptr;
    }
};

// The toolkit's own animators: the arriving view slides up from below the container
// (presenting) or the leaving one slides down and is removed (dismissing); with `fade`
// they fade in and out in place instead.
std::shared_ptr<AnimatedTransitioning> makeDefaultModalAnimator(bool presenting, bool fade);

} // namespace ui
