//===- tests/platform/ui/ViewControllerLayoutTests.cpp - Roots and layouts =//
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ScrollView.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Moves its box down in viewWillLayoutSubviews and notes where layout found it.
class ShiftingController : public ui::ViewController {
public:
    // Each layout adds "will", then "did" followed by the box's top edge rounded toward zero to an
    // int, so 30.0 logs "did 30".
    std::vector<std::string> diary;
    std::shared_ptr<ui::View> box = std::make_shared<ui::View>();
    std::shared_ptr<ui::LayoutConstraint> top;
    double shift = 0;

    void viewDidLoad() override {
        box->setTranslatesAutoresizingMaskIntoConstraints(false);
        view()->addSubview(box);
        // The top constraint is kept so that viewWillLayoutSubviews can move the box by changing
        // its constant.
        top = box->topAnchor().constraintEqualTo(view()->topAnchor());
        ui::LayoutConstraint::activate(
            {top, box->leadingAnchor().constraintEqualTo(view()->leadingAnchor()),
             box->widthAnchor().constraintEqualToConstant(10),
             box->heightAnchor().constraintEqualToConstant(10)});
    }
    void viewWillLayoutSubviews() override {
        diary.push_back("will");
        // A constant set here, inside the will-layout callback, already counts in the same layout
        // pass, which the "did 30" entry shows.
        top->setConstant(shift);
    }
    void viewDidLayoutSubviews() override {
        diary.push_back("did " + std::to_string(static_cast<int>(box->frame().minY())));
    }
};

TEST(ViewControllerLayout, TheRootViewTellsItsControllerAroundEachLayout) {
    uitest::ControllerFixture f;
    auto controller = std::make_shared<ShiftingController>();
    f.window->setRootViewController(controller);
    // Making the controller the window's root lays its view out once.
    EXPECT_EQ(controller->diary, (std::vector<std::string>{"will", "did 0"}));

    controller->diary.clear();
    controller->shift = 30;
    controller->view()->setNeedsLayout();
    controller->view()->layoutIfNeeded();
    EXPECT_EQ(controller->diary, (std::vector<std::string>{"will", "did 30"}))
        << "a constant changed before layout counts in the same pass, laid out from the view";

    controller->diary.clear();
    // With nothing marked dirty this layout pass does no work, so neither callback fires.
    controller->view()->layoutIfNeeded();
    EXPECT_TRUE(controller->diary.empty()) << "no layout needed, no calls";
}

TEST(ViewControllerLayout, AControllerGivenAnotherViewStopsHearingFromTheOldOne) {
    uitest::ControllerFixture f;
    auto controller = std::make_shared<ShiftingController>();
    // Asking for view() loads the original view before setView replaces it; that old view is then
    // laid out in the window without reaching the controller.
    auto old = controller->view();
    controller->setView(std::make_shared<ui::View>());
    f.window->addSubview(old);
    old->layoutIfNeeded();
    EXPECT_TRUE(controller->diary.empty());
}

// A scroll view filling the root, with content tied to its edges.
class InsetContentController : public ui::ViewController {
public:
    // Counts viewWillLayoutSubviews calls, which happen only when the root view itself is laid
    // out.
    int layouts = 0;
    std::shared_ptr<ui::ScrollView> scroll = std::make_shared<ui::ScrollView>();
    std::shared_ptr<ui::View> content = std::make_shared<ui::View>();
    std::shared_ptr<ui::LayoutConstraint> top;

    void viewDidLoad() override {
        view()->addSubview(scroll);
        // The scroll view's frame is set once from the root's bounds and has no constraints of its
        // own.
        scroll->setFrame(view()->bounds());
        scroll->addSubview(content);
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The content is pinned to the scroll view's top anchor, so changing this constraint moves
        // only the content.
        top = content->topAnchor().constraintEqualTo(scroll->topAnchor());
        ui::LayoutConstraint::activate(
            {top, content->leadingAnchor().constraintEqualTo(scroll->leadingAnchor()),
             content->widthAnchor().constraintEqualToConstant(50),
             content->heightAnchor().constraintEqualToConstant(50)});
    }
    void viewWillLayoutSubviews() override { ++layouts; }
};

TEST(ViewControllerLayout, MovingContentInsideAScrollViewLeavesTheScreenAlone) {
    uitest::ControllerFixture f;
    auto controller = std::make_shared<InsetContentController>();
    f.window->setRootViewController(controller);
    f.window->layoutIfNeeded();
    // The count is reset after the first full layout, so only the later pass is measured.
    controller->layouts = 0;
    controller->top->setConstant(40);
    f.window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(controller->content->frame().minY(), 40);
    // The content moved to 40, yet the root was not laid out again.
    EXPECT_EQ(controller->layouts, 0) << "the scroll view's own frame did not change";
}

// The window keeps its root alive. Replacing it runs the old root's disappear callbacks before the
// new one loads and appears, then releases the old root.
TEST(WindowRoot, TheWindowHoldsItsRootAndSwapsItsAppearance) {
    uitest::ControllerFixture f;
    auto first = f.make("first");
    const std::weak_ptr<ui::ViewController> weakFirst = first;
    f.window->setRootViewController(first);
    EXPECT_EQ(f.window->rootViewController(), first);
    // The root's view is sized to fill the window.
    EXPECT_EQ(first->view()->frame(), f.window->bounds());
    first.reset();
    EXPECT_FALSE(weakFirst.expired()) << "the window keeps its root";
    f.take();

    f.window->setRootViewController(f.make("second"));
    EXPECT_EQ(f.take(),
              (std::vector<std::string>{"first.willDisappear", "first.didDisappear", "second.load",
                                        "second.willAppear", "second.didAppear"}));
    EXPECT_TRUE(weakFirst.expired()) << "a replaced root nothing holds is released";
    // With nothing presented, the top presented controller is the root itself.
    EXPECT_EQ(f.window->topPresentedViewController(), f.window->rootViewController());
}

} // namespace
