//===- album/ImageViewerTransitionPresentationManager.h - The paging viewer's zoom transition -===//
//
// The viewer's custom presentation, in three parts:
//  - the manager, its transitioning delegate, made with the viewer's content
//    mode; it answers the presentation controller and a new animator for every
//    opening and closing;
//  - the presentation controller: the viewer covers the whole container and the
//    screen it was opened from stays underneath (it shows through while a drag
//    fades the viewer's background);
//  - the animator (0.3 s). Opening: the thumbnail vanishes, a copy of its picture
//    flies (aspect fit) from the thumbnail's place to the whole screen while the
//    viewer fades in, and the page's own picture shows when the flight ends.
//    Closing: a copy of the page's picture flies (in the content mode) back into
//    the thumbnail, which then reappears; when the viewer no longer shows the
//    picture it opened on, the copy fades out where it is instead.
// Either end needs a presented controller that adopts
// `ImageViewerTransitionViewControllerConvertible`, and opening needs a
// thumbnail; without them the transition completes at once.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/views/View.h"

#include <memory>

class ImageViewerTransitionPresentationManager : public ui::TransitioningDelegate {
public:
    explicit ImageViewerTransitionPresentationManager(ui::ContentMode imageContentMode)
        : imageContentMode(imageContentMode) {}

    const ui::ContentMode imageContentMode;

    std::shared_ptr<ui::AnimatedTransitioning>
    animationControllerForPresented(const std::shared_ptr<ui::ViewController>& presented,
                                    const std::shared_ptr<ui::ViewController>& presenting) override;
    std::shared_ptr<ui::AnimatedTransitioning>
    animationControllerForDismissed(const std::shared_ptr<ui::ViewController>& dismissed) override;
    std::shared_ptr<ui::PresentationController>
    presentationController(const std::shared_ptr<ui::ViewController>& presented,
                           const std::shared_ptr<ui::ViewController>& presenting) override;
};

class ImageViewerTransitionPresentationController : public ui::PresentationController {
public:
    using ui::PresentationController::PresentationController;

    graphics::Rect frameOfPresentedViewInContainerView() const override;
    void containerViewWillLayoutSubviews() override;
};

class ImageViewerTransitionPresentationAnimator : public ui::AnimatedTransitioning {
public:
    static constexpr double duration = 0.3;

    ImageViewerTransitionPresentationAnimator(bool isPresenting, ui::ContentMode imageContentMode)
        : isPresenting(isPresenting), imageContentMode(imageContentMode) {}

    const bool isPresenting;
    const ui::ContentMode imageContentMode;

    double transitionDuration(const ui::TransitionContext&) const override { return duration; }
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

private:
    void present(const std::shared_ptr<ui::TransitionContext>& context);
    void dismiss(const std::shared_ptr<ui::TransitionContext>& context);
};
