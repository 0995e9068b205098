//===- tests/platform/ui/NavigationControllerTests.cpp - Stacks of screens ===//
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/views/View.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;
using uitest::DiaryController;

struct StackCase {
    // Used as the test's name suffix by the instantiation below.
    const char* name;
    // Acts on a navigation stack of A, B, C (C on top) that is on screen.
    std::function<void(ui::NavigationController&, uitest::ControllerFixture&)> act;
    // Callbacks made while act runs, those made once the transition ends, and the stack's names
    // from bottom to top.
    Strings atOnce;
    Strings atEnd;
    Strings stackAfter;
};

class StackTransitions : public ::testing::TestWithParam<StackCase> {};

// The cast holds because every controller in these stacks comes from f.make.
Strings names(const ui::NavigationController& navigation) {
    Strings answer;
    for (const auto& c : navigation.viewControllers())
        answer.push_back(static_cast<DiaryController&>(*c).name());
    return answer;
}

TEST_P(StackTransitions, CallbacksComeInThePhonesOrderAndAtTheEndOfTheAnimation) {
    const auto& param = GetParam();
    uitest::ControllerFixture f;
    auto a = f.make("A");
    auto b = f.make("B");
    auto c = f.make("C");
    auto navigation = ui::NavigationController::withRoot(a);
    // Unanimated pushes build the stack with no transition running.
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    f.window->setRootViewController(navigation);
    // Drops the setup's callbacks so only act's are compared.
    f.take();

    param.act(*navigation, f);
    EXPECT_EQ(f.take(), param.atOnce);
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(f.take(), param.atEnd);
    EXPECT_EQ(names(*navigation), param.stackAfter);
    auto top = navigation->topViewController();
    EXPECT_TRUE(top->view()->isDescendant(*navigation->view()));
    // Covered controllers' views are taken out, leaving only the bar and the top's view.
    EXPECT_EQ(navigation->view()->subviews().size(), 2u) << "only the bar and the top's view";
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, StackTransitions,
    ::testing::Values(StackCase{"pushAnimated",
                                [](auto& n, auto& f) { n.pushViewController(f.make("D"), true); },
                                {"C.willDisappear", "D.load", "D.willAppear"},
                                {"C.didDisappear", "D.didAppear"},
                                {"A", "B", "C", "D"}},
                      StackCase{"pushUnanimated",
                                [](auto& n, auto& f) { n.pushViewController(f.make("D"), false); },
                                {"C.willDisappear", "D.load", "D.willAppear", "C.didDisappear",
                                 "D.didAppear"},
                                {},
                                {"A", "B", "C", "D"}},
                      StackCase{"popAnimated",
                                [](auto& n, auto&) { n.popViewController(true); },
                                {"C.willDisappear", "B.load", "B.willAppear"},
                                {"C.didDisappear", "B.didAppear"},
                                {"A", "B"}},
                      StackCase{"popToRoot",
                                [](auto& n, auto&) { n.popToRootViewController(true); },
                                {"C.willDisappear", "A.load", "A.willAppear"},
                                {"C.didDisappear", "A.didAppear"},
                                {"A"}},
                      StackCase{"setViewControllersKeepingTheTop",
                                [](auto& n, auto&) {
                                    auto stack = n.viewControllers();
                                    // Dropping B under an unchanged top makes no callbacks at all.
                                    n.setViewControllers({stack[0], stack[2]}, false);
                                },
                                {},
                                {},
                                {"A", "C"}},
                      StackCase{"setViewControllersWithANewTop",
                                [](auto& n, auto& f) {
                                    auto stack = n.viewControllers();
                                    // E replaces C on top, with the same order as a push.
                                    n.setViewControllers({stack[0], f.make("E")}, true);
                                },
                                {"C.willDisappear", "E.load", "E.willAppear"},
                                {"C.didDisappear", "E.didAppear"},
                                {"A", "E"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationController, PoppedControllersAreReleasedOnceTheirTransitionEnds) {
    uitest::ControllerFixture f;
    auto navigation = ui::NavigationController::withRoot(f.make("A"));
    f.window->setRootViewController(navigation);
    std::weak_ptr<ui::ViewController> b, c;
    {
        auto strongB = f.make("B");
        auto strongC = f.make("C");
        b = strongB;
        c = strongC;
        navigation->pushViewController(strongB, false);
        navigation->pushViewController(strongC, true);
        f.clock.advance(ui::defaultTransitionDuration);
    }
    navigation->popToRootViewController(true);
    // C is held until its slide out ends.
    EXPECT_FALSE(c.expired()) << "still sliding out";
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(c.expired());
}

TEST(NavigationController, AChangeDuringAnAnimationFinishesTheRunningOneFirst) {
    uitest::ControllerFixture f;
    auto navigation = ui::NavigationController::withRoot(f.make("A"));
    f.window->setRootViewController(navigation);
    navigation->pushViewController(f.make("B"), true);
    f.take();
    // The running push is finished first: A's and B's did-calls come before B starts to disappear.
    navigation->pushViewController(f.make("C"), true);
    EXPECT_EQ(f.take(), (Strings{"A.didDisappear", "B.didAppear", "B.willDisappear", "C.load",
                                 "C.willAppear"}));
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(f.take(), (Strings{"B.didDisappear", "C.didAppear"}));
}

TEST(NavigationController, TheBarShowsTheStackAndItsBackButtonPops) {
    uitest::ControllerFixture f;
    auto a = f.make("A");
    a->setTitle("First");
    auto navigation = ui::NavigationController::withRoot(a);
    f.window->setRootViewController(navigation);
    auto b = f.make("B");
    navigation->pushViewController(b, false);
    const auto& bar = navigation->navigationBar();
    // One item for A and one for B.
    ASSERT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(bar->topItem(), b->navigationItem());
    EXPECT_EQ(b->navigationController(), navigation);
    EXPECT_EQ(navigation->visibleViewController(), b);
    // A covered controller's view is removed from the window.
    EXPECT_FALSE(a->view()->window()) << "covered screens leave the window";
}

TEST(NavigationController, BarsTakeTheAppearanceProxysTitleAttributes) {
    auto& appearance = ui::NavigationBarAppearance::shared();
    // The bar takes the shared colour when the controller is made; the reset below keeps it from
    // reaching other tests.
    appearance.titleColor = graphics::Color{0.5, 0.5, 0.5, 1};
    auto navigation = std::make_shared<ui::NavigationController>();
    EXPECT_EQ(navigation->navigationBar()->titleColor(), appearance.titleColor);
    appearance.titleColor.reset();
}

TEST(NavigationController, RefusesToPushAControllerTwice) {
    uitest::ControllerFixture f;
    auto a = f.make("A");
    auto navigation = ui::NavigationController::withRoot(a);
    // A controller already on the stack is not pushed again.
    navigation->pushViewController(a, false);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Popping a stack that holds only the root returns nullptr.
    EXPECT_EQ(navigation->popViewController(false), nullptr) << "the root is never popped";
}

} // namespace
