//===- album/ImageViewerTransitionPresentationManager.cpp - The paging viewer's zoom transition
//-===//
#include "album/ImageViewerTransitionPresentationManager.h"

#include "album/ImageViewerTransitionViewControllerConvertible.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<ui::AnimatedTransitioning>
ImageViewerTransitionPresentationManager::animationControllerForPresented(
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&) {
    // Each presentation gets a new animator. Its direction is fixed when it is made, and it shares
    // the manager's content mode.
    return std::make_shared<ImageViewerTransitionPresentationAnimator>(true, imageContentMode);
}

std::shared_ptr<ui::AnimatedTransitioning>
ImageViewerTransitionPresentationManager::animationControllerForDismissed(
    const std::shared_ptr<ui::ViewController>&) {
    return std::make_shared<ImageViewerTransitionPresentationAnimator>(false, imageContentMode);
}

std::shared_ptr<ui::PresentationController>
ImageViewerTransitionPresentationManager::presentationController(
    const std::shared_ptr<ui::ViewController>& presented,
    const std::shared_ptr<ui::ViewController>& presenting) {
    // Each presentation gets a new presentation controller, made with the two controllers of that
    // presentation.
    return std::make_shared<ImageViewerTransitionPresentationController>(presented, presenting);
}

graphics::Rect
ImageViewerTransitionPresentationController::frameOfPresentedViewInContainerView() const {
    auto container = containerView();
    auto presented = presentedViewController();
    // With no container or no presented controller yet, the frame is the empty rect.
    if (!container || !presented)
        return {};
    return {{0, 0}, sizeForChildContentContainer(*presented, container->bounds().size)};
}

void ImageViewerTransitionPresentationController::containerViewWillLayoutSubviews() {
    // The presented view's frame is set again on every layout pass of the container, keeping it at
    // the container's size.
    if (auto view = presentedView())
        view->setFrame(frameOfPresentedViewInContainerView());
}

namespace {

std::shared_ptr<ui::ImageView> makeFlyingView(graphics::Rect frame, ui::ContentMode mode,
                                              graphics::ImagePtr image,
                                              std::optional<graphics::Color> tint) {
    auto flying = std::make_shared<ui::ImageView>();
    flying->setFrame(frame);
    // Clipping keeps a picture in a filling content mode inside the moving frame; the tint is
    // copied so template images keep their colour during the flight.
    flying->setClipsToBounds(true);
    flying->setContentMode(mode);
    flying->setAlpha(1);
    flying->setImage(std::move(image));
    flying->setTintColor(tint);
    return flying;
}

graphics::Rect inWindow(const ui::View& view) {
    // The frame is converted to window coordinates, so frames from different views can be compared
    // during the flight.
    return view.convert(view.bounds(), nullptr);
}

} // namespace

void ImageViewerTransitionPresentationAnimator::animateTransition(
    const std::shared_ptr<ui::TransitionContext>& context) {
    if (isPresenting)
        present(context);
    else
        dismiss(context);
}

void ImageViewerTransitionPresentationAnimator::present(
    const std::shared_ptr<ui::TransitionContext>& context) {
    const auto& controller = context->toViewController();
    if (!controller)
        return;
    const auto& container = context->containerView();
    const auto& viewerView = controller->view();
    auto* viewer = dynamic_cast<ImageViewerTransitionViewControllerConvertible*>(controller.get());
    auto source = viewer ? viewer->transitionSourceView() : nullptr;
    // The viewer gets its final frame before either branch, including the one with no thumbnail.
    viewerView->setFrame(context->finalFrame(*controller));
    if (!source) {
        container->addSubview(viewerView);
        context->completeTransition(true);
        return;
    }
    auto target = viewer->transitionTargetView();

    // The thumbnail and the viewer are hidden at first, so only the flying copy is seen. The
    // page's own picture stays hidden until the flight ends and takes the thumbnail's tint.
    source->setAlpha(0);
    viewerView->setAlpha(0);
    container->addSubview(viewerView);
    if (target) {
        target->setAlpha(0);
        target->setTintColor(source->tintColor());
    }
    // Opening always flies in aspect fit, whatever content mode the manager was made with.
    auto flying = makeFlyingView(inWindow(*source), ui::ContentMode::scaleAspectFit,
                                 source->image(), source->tintColor());
    container->addSubview(flying);
    ui::animate(
        duration,
        [&] {
            flying->setFrame(ui::Screen::main().bounds());
            viewerView->setAlpha(1);
        },
        [context, target, flying](bool finished) {
            // Once the flight ends, the page's picture replaces the copy and the transition
            // completes with the animation's finished flag.
            if (target)
                target->setAlpha(1);
            flying->removeFromSuperview();
            context->completeTransition(finished);
        });
}

void ImageViewerTransitionPresentationAnimator::dismiss(
    const std::shared_ptr<ui::TransitionContext>& context) {
    const auto& controller = context->fromViewController();
    if (!controller)
        return;
    const auto& container = context->containerView();
    const auto& viewerView = controller->view();
    auto* viewer = dynamic_cast<ImageViewerTransitionViewControllerConvertible*>(controller.get());
    if (!viewer) {
        context->completeTransition(true);
        return;
    }
    auto source = viewer->transitionSourceView();
    auto target = viewer->transitionTargetView();

    // The copy starts from the page picture's window frame, or covers the whole screen when the
    // viewer has no page picture.
    const graphics::Rect from = target ? inWindow(*target) : ui::Screen::main().bounds();
    auto flying = makeFlyingView(from, imageContentMode, target ? target->image() : nullptr,
                                 source ? std::optional(source->tintColor()) : std::nullopt);
    container->addSubview(flying);
    // The page picture is hidden, so only the copy moves.
    if (target)
        target->setHidden(true);
    viewerView->setAlpha(1);
    ui::animate(
        duration,
        [&] {
            // With a thumbnail to return to, the copy flies back into it; otherwise it fades out
            // in place.
            if (source)
                flying->setFrame(inWindow(*source));
            else
                flying->setAlpha(0);
            viewerView->setAlpha(0);
        },
        [context, source, viewerView](bool finished) {
            // The thumbnail reappears and the viewer's view leaves the container before the
            // transition completes.
            if (source)
                source->setAlpha(1);
            viewerView->removeFromSuperview();
            context->completeTransition(finished);
        });
}
