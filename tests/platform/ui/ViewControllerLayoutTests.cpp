//===- tests/platform/ui/ViewControllerLayoutTests.cpp - Roots and layouts =//
#include "ControllerTestSupport.h"
#include "platform/ui/layout/LayoutConstraint.h"

#include <gtest/gtest.h>

namespace {

// Moves its box down in viewWillLayoutSubviews and notes where layout found it.
class ShiftingController : public ui::ViewController {
public:
    // Holds "will" and "did <minY>" in call order, so a test can check both the order of the two
    // callbacks and where the box landed.
    std::vector<std::string> diary;
    std::shared_ptr<ui::View> box = std::make_shared<ui::View>();
    // Set in viewDidLoad and kept so viewWillLayoutSubviews can change its constant on every pass.
    std::shared_ptr<ui::LayoutConstraint> top;
    // Becomes the top constraint's constant at each will-layout call; 0 leaves the box against the
    // view's top edge.
    double shift = 0;

    void viewDidLoad() override {
        // Turned off so the four constraints below are the only thing that places the box.
        box->setTranslatesAutoresizingMaskIntoConstraints(false);
        view()->addSubview(box);
        top = box->topAnchor().constraintEqualTo(view()->topAnchor());
        ui::LayoutConstraint::activate(
            {top, box->leadingAnchor().constraintEqualTo(view()->leadingAnchor()),
             box->widthAnchor().constraintEqualToConstant(10),
             box->heightAnchor().constraintEqualToConstant(10)});
    }
    void viewWillLayoutSubviews() override {
        diary.push_back("will");
        // Changing the constant here, before the pass solves, is what the test expects to show up
        // in the same pass: shift 30 gives "did 30", not "did 0".
        top->setConstant(shift);
    }
    void viewDidLayoutSubviews() override {
        // minY is truncated to an int, so a frame at y 30.0 is written as "did 30".
        diary.push_back("did " + std::to_string(static_cast<int>(box->frame().minY())));
    }
};

TEST(ViewControllerLayout, TheRootViewTellsItsControllerAroundEachLayout) {
    uitest::ControllerFixture f;
    auto controller = std::make_shared<ShiftingController>();
    // Setting the root loads the view and lays it out once, giving one will/did pair with shift
    // still 0.
    f.window->setRootViewController(controller);
    EXPECT_EQ(controller->diary, (std::vector<std::string>{"will", "did 0"}));

    controller->diary.clear();
    controller->shift = 30;
    // setNeedsLayout only marks the view; layoutIfNeeded runs the pass at once.
    controller->view()->setNeedsLayout();
    controller->view()->layoutIfNeeded();
    EXPECT_EQ(controller->diary, (std::vector<std::string>{"will", "did 30"}))
        << "a constant changed before layout counts in the same pass, laid out from the view";

    controller->diary.clear();
    // Nothing is marked since the last pass, so this call runs no layout.
    controller->view()->layoutIfNeeded();
    EXPECT_TRUE(controller->diary.empty()) << "no layout needed, no calls";
}

TEST(ViewControllerLayout, AControllerGivenAnotherViewStopsHearingFromTheOldOne) {
    uitest::ControllerFixture f;
    auto controller = std::make_shared<ShiftingController>();
    // view() loads the first view and runs viewDidLoad on it; setView then swaps in a fresh one,
    // so laying out the old view in the window must reach nobody.
    auto old = controller->view();
    controller->setView(std::make_shared<ui::View>());
    f.window->addSubview(old);
    old->layoutIfNeeded();
    EXPECT_TRUE(controller->diary.empty());
}

TEST(WindowRoot, TheWindowHoldsItsRootAndSwapsItsAppearance) {
    uitest::ControllerFixture f;
    auto first = f.make("first");
    // A weak pointer watches the controller's release without keeping it alive.
    const std::weak_ptr<ui::ViewController> weakFirst = first;
    f.window->setRootViewController(first);
    EXPECT_EQ(f.window->rootViewController(), first);
    // The root's view is sized to fill the window's bounds.
    EXPECT_EQ(first->view()->frame(), f.window->bounds());
    first.reset();
    EXPECT_FALSE(weakFirst.expired()) << "the window keeps its root";
    // Drops the first root's entries so the next check sees only the swap.
    f.take();

    f.window->setRootViewController(f.make("second"));
    // With no animation, the old root's disappear calls all come before the new root loads and
    // appears.
    EXPECT_EQ(f.take(),
              (std::vector<std::string>{"first.willDisappear", "first.didDisappear", "second.load",
                                        "second.willAppear", "second.didAppear"}));
    EXPECT_TRUE(weakFirst.expired()) << "a replaced root nothing holds is released";
    // With nothing presented, the top presented controller is the root itself.
    EXPECT_EQ(f.window->topPresentedViewController(), f.window->rootViewController());
}

} // namespace
