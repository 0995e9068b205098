//===- platform/ui/controllers/Transitioning.cpp - Custom transitions between controllers =//
#include "platform/ui/controllers/Transitioning.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/View.h"

namespace ui {

TransitionContext::TransitionContext(std::shared_ptr<View> container,
                                     std::shared_ptr<ViewController> from,
                                     std::shared_ptr<ViewController> to, bool animated,
                                     std::function<void(bool)> onComplete)
    : m_container(std::move(container)), m_from(std::move(from)), m_to(std::move(to)),
      m_animated(animated), m_onComplete(std::move(onComplete)) {
}

std::shared_ptr<View> TransitionContext::fromView() const {
    return m_from ? m_from->viewIfLoaded() : nullptr;
}

std::shared_ptr<View> TransitionContext::toView() const {
    return m_to ? m_to->viewIfLoaded() : nullptr;
}

graphics::Rect TransitionContext::initialFrame(const ViewController& controller) const {
    // The frame is matched by the identity of the from or to controller; any other controller gets
    // an empty Rect.
    return &controller == m_from.get() ? m_fromInitial
                                       : (&controller == m_to.get() ? m_toInitial : Rect{});
}

graphics::Rect TransitionContext::finalFrame(const ViewController& controller) const {
    return &controller == m_from.get() ? m_fromFinal
                                       : (&controller == m_to.get() ? m_toFinal : Rect{});
}

void TransitionContext::setInitialFrame(const ViewController& controller, graphics::Rect frame) {
    (&controller == m_from.get() ? m_fromInitial : m_toInitial) = frame;
}

void TransitionContext::setFinalFrame(const ViewController& controller, graphics::Rect frame) {
    (&controller == m_from.get() ? m_fromFinal : m_toFinal) = frame;
}

// Only the first call reports. The callback is moved out before it is called, so a second call,
// even one made from inside it, does nothing.
void TransitionContext::completeTransition(bool didComplete) {
    if (m_completed)
        return;
    m_completed = true;
    auto onComplete = std::move(m_onComplete);
    if (onComplete)
        onComplete(didComplete);
}

namespace {

// On presentation the animator slides the presented view up from the container's bottom edge or
// fades it in. Dismissal reverses this, and each path ends in completeTransition with the
// animation's finished flag.
class DefaultModalAnimator : public AnimatedTransitioning {
public:
    DefaultModalAnimator(bool presenting, bool fade) : m_presenting(presenting), m_fade(fade) {}

    double transitionDuration(const TransitionContext&) const override {
        return defaultTransitionDuration;
    }

    void animateTransition(const std::shared_ptr<TransitionContext>& context) override {
        const auto& container = context->containerView();
        const double duration = transitionDuration(*context);
        if (m_presenting) {
            auto view = context->toView();
            const Rect final = context->finalFrame(*context->toViewController());
            container->addSubview(view);
            // The view first gets its final frame, then is made transparent or moved so its top
            // sits at the container's bottom: final (0, 0, 375, 667) in a 667-high container
            // starts at y = 667.
            performWithoutAnimation([&] {
                view->setFrame(final);
                if (m_fade)
                    view->setAlpha(0);
                else
                    view->setFrame(
                        Rect{{final.origin.x, container->bounds().height()}, final.size});
            });
            animate(
                duration,
                [&] {
                    if (m_fade)
                        view->setAlpha(1);
                    else
                        view->setFrame(final);
                },
                [context](bool finished) { context->completeTransition(finished); });
        } else {
            auto view = context->fromView();
            // A from controller with no loaded view has nothing to animate, so the dismissal
            // completes at once.
            if (!view) {
                context->completeTransition(true);
                return;
            }
            const Rect start = view->frame();
            animate(
                duration,
                [&] {
                    if (m_fade)
                        view->setAlpha(0);
                    else
                        view->setFrame(
                            Rect{{start.origin.x, container->bounds().height()}, start.size});
                },
                [context, view, start, fade = m_fade](bool finished) {
                    view->removeFromSuperview();
                    performWithoutAnimation([&] {
                        if (fade)
                            view->setAlpha(1);
                        else
                            view->setFrame(start);
                    });
                    context->completeTransition(finished);
                });
        }
    }

private:
    bool m_presenting;
    bool m_fade;
};

} // namespace

std::shared_ptr<AnimatedTransitioning> makeDefaultModalAnimator(bool presenting, bool fade) {
    return std::make_shared<DefaultModalAnimator>(presenting, fade);
}

} // namespace ui
