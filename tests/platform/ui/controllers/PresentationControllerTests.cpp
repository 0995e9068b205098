//===- tests/platform/ui/PresentationControllerTests.cpp - Modal screens --===//
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/views/View.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// presenterLeaves says whether the presenting controller's view leaves the window and so gets
// disappear and appear callbacks of its own.
struct StyleCase {
    const char* name;
    ui::ModalPresentationStyle style;
    bool presenterLeaves;
};

class PresentationStyles : public ::testing::TestWithParam<StyleCase> {};

// Presents, then dismisses, one modal animated in the given style. It checks which controllers log
// which callbacks before and after one defaultTransitionDuration on the fixture's clock.
TEST_P(PresentationStyles, AppearanceCallbacksReachTheRightControllers) {
    const auto& param = GetParam();
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    auto modal = f.make("Modal");
    modal->setModalPresentationStyle(param.style);
    // Draining the log here means the next take() holds only what present() caused.
    f.take();
    bool presented = false;
    root->present(modal, true, [&] { presented = true; });
    Strings willPresent = {"Modal.load", "Modal.willAppear"};
    Strings didPresent = {"Modal.didAppear"};
    if (param.presenterLeaves) {
        willPresent.push_back("Root.willDisappear");
        didPresent.push_back("Root.didDisappear");
    }
    EXPECT_EQ(f.take(), willPresent);
    // The completion waits for the animation, so it has not run before the clock moves.
    EXPECT_FALSE(presented);
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(f.take(), didPresent);
    EXPECT_TRUE(presented);
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    // The root's view stays in the window exactly when the style keeps the presenter on screen.
    EXPECT_EQ(root->view()->window() != nullptr, !param.presenterLeaves);

    bool dismissed = false;
    std::weak_ptr<ui::ViewController> weakModal = modal;
    // Dropping the test's own reference lets weakModal.expired() later prove that dismissing
    // released the modal.
    modal.reset();
    // Dismiss is asked of the presenter here, not of the modal.
    root->dismiss(true, [&] { dismissed = true; });
    Strings willDismiss = {"Modal.willDisappear"};
    Strings didDismiss = {"Modal.didDisappear"};
    if (param.presenterLeaves) {
        willDismiss.push_back("Root.willAppear");
        didDismiss.push_back("Root.didAppear");
    }
    EXPECT_EQ(f.take(), willDismiss);
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(f.take(), didDismiss);
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(weakModal.expired());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // After the dismissal the modal's view is gone from the window.
    EXPECT_EQ(f.window->subviews().size(), 1u) << "only the root's view is left";
}

// Only fullScreen sends the presenter away. The name generator turns each StyleCase's name into
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Modal, PresentationStyles,
    ::testing::Values(StyleCase{"fullScreen", ui::ModalPresentationStyle::fullScreen, true},
                      StyleCase{"overFullScreen", ui::ModalPresentationStyle::overFullScreen,
                                false},
                      StyleCase{"automatic", ui::ModalPresentationStyle::automatic, false},
                      StyleCase{"custom", ui::ModalPresentationStyle::custom, false},
                      StyleCase{"popover", ui::ModalPresentationStyle::popover, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without animation every callback and both completions run inside the calls, with no clock
// advance. Dismissing from the modal itself works as well as from its presenter.
TEST(Presentation, UnanimatedPresentAndDismissCompleteBeforeReturning) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    auto modal = f.make("Modal");
    f.take();
    int completions = 0;
    root->present(modal, false, [&] { ++completions; });
    EXPECT_EQ(f.take(), (Strings{"Modal.load", "Modal.willAppear", "Modal.didAppear"}));
    modal->dismiss(false, [&] { ++completions; });
    EXPECT_EQ(f.take(), (Strings{"Modal.willDisappear", "Modal.didDisappear"}));
    EXPECT_EQ(completions, 2);
}

// A second present while one controller is already shown is dropped: the first stays and the
// second completion never runs.
TEST(Presentation, APresenterShowsOneControllerAtATime) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    auto first = f.make("First");
    root->present(first, false);
    bool ran = false;
    root->present(f.make("Second"), false, [&] { ran = true; });
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_FALSE(ran);
}

// A present asked of a controller inside a navigation controller is made by the navigation
// controller, and a dismiss from the same child clears it there.
TEST(Presentation, APresentationFromAChildStartsAtItsOutermostContainer) {
    uitest::ControllerFixture f;
    auto home = f.make("Home");
    auto navigation = ui::NavigationController::withRoot(home);
    f.window->setRootViewController(navigation);
    auto modal = f.make("Modal");
    home->present(modal, false);
    EXPECT_EQ(modal->presentingViewController(), navigation);
    home->dismiss(false);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// A controller whose view is in no window presents nothing and never runs the completion.
TEST(Presentation, AControllerWithoutAWindowPresentsNothing) {
    uitest::ControllerFixture f;
    auto loose = f.make("Loose");
    bool ran = false;
    loose->present(f.make("Modal"), false, [&] { ran = true; });
    EXPECT_EQ(loose->presentedViewController(), nullptr);
    EXPECT_FALSE(ran);
}

// An animated dismiss asked mid-presentation logs nothing yet. After one duration the presentation
// finishes and the dismissal starts in the same step; it ends one duration later.
TEST(Presentation, ADismissAskedForDuringThePresentationWaitsForIt) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    auto modal = f.make("Modal");
    root->present(modal, true);
    f.take();
    root->dismiss(true);
    EXPECT_TRUE(f.take().empty());
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(f.take(), (Strings{"Modal.didAppear", "Modal.willDisappear"}));
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(f.take(), (Strings{"Modal.didDisappear"}));
}

// A custom presentation: a half-height presentation controller and an animator that fades.
class HalfHeight : public ui::PresentationController {
public:
    using PresentationController::PresentationController;
    // Keeps the parent's width and halves its height: a 390 × 844 window gives the 390 × 422 frame
    // checked below.
    graphics::Size sizeForChildContentContainer(const ui::ViewController&,
                                                graphics::Size parent) const override {
        return {parent.width, parent.height / 2};
    }
};

// Presenting adds the new view at its final frame with alpha 0 and fades it in. Dismissing fades
// the old view out and removes it when the animation ends. Each call to animateTransition bumps
// the shared run counter.
class FadeAnimator : public ui::AnimatedTransitioning {
public:
    explicit FadeAnimator(bool presenting, int& runs) : m_presenting(presenting), m_runs(runs) {}
    double transitionDuration(const ui::TransitionContext&) const override { return 0.5; }
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override {
        ++m_runs;
        auto view = m_presenting ? context->toView() : context->fromView();
        if (m_presenting) {
            context->containerView()->addSubview(view);
            view->setFrame(context->finalFrame(*context->toViewController()));
            view->setAlpha(0);
        }
        ui::animate(
            0.5, [&] { view->setAlpha(m_presenting ? 1 : 0); },
            [context, view, presenting = m_presenting](bool finished) {
                if (!presenting)
                    view->removeFromSuperview();
                // completeTransition is what lets the presenter's completion run; until then the
                // transition stays open.
                context->completeTransition(finished);
            });
    }

private:
    bool m_presenting;
    int& m_runs;
};

// Hands out a fading animator for each direction, both counting into runs, plus a HalfHeight
// presentation controller.
class Transitions : public ui::TransitioningDelegate {
public:
    int runs = 0;
    std::shared_ptr<ui::AnimatedTransitioning>
    animationControllerForPresented(const ui::ViewControllerPtr&,
                                    const ui::ViewControllerPtr&) override {
        return std::make_shared<FadeAnimator>(true, runs);
    }
    std::shared_ptr<ui::AnimatedTransitioning>
    animationControllerForDismissed(const ui::ViewControllerPtr&) override {
        return std::make_shared<FadeAnimator>(false, runs);
    }
    std::shared_ptr<ui::PresentationController>
    presentationController(const ui::ViewControllerPtr& presented,
                           const ui::ViewControllerPtr& presenting) override {
        return std::make_shared<HalfHeight>(presented, presenting);
    }
};

TEST(Presentation, ACustomTransitionRunsItsAnimatorAndCompletesOnItsClock) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    auto transitions = std::make_shared<Transitions>();
    auto modal = f.make("Modal");
    modal->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    modal->setTransitioningDelegate(transitions);
    bool done = false;
    root->present(modal, true, [&] { done = true; });
    // The animator runs at once inside present(), not when the clock moves.
    EXPECT_EQ(transitions->runs, 1);
    // 0.3 is short of the animator's 0.5, so the transition is still open; the transition length
    // comes from the animator, not from defaultTransitionDuration.
    f.clock.advance(0.3);
    EXPECT_FALSE(done) << "the animator's own duration counts";
    f.clock.advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(modal->view()->frame(), graphics::Rect::make(0, 0, 390, 422));
    EXPECT_NE(dynamic_cast<HalfHeight*>(modal->presentationController().get()), nullptr);
    modal->dismiss(true);
    f.clock.advance(0.5);
    EXPECT_EQ(transitions->runs, 2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The dismissing animator's removeFromSuperview took the modal's view out of the container.
    EXPECT_EQ(modal->view()->superview(), nullptr);
}

} // namespace
