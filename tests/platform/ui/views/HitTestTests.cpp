// Hit testing and coordinate conversion through transforms, hidden and inert views.
#include "platform/ui/views/ImageView.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using ui::View;

class HitTestTest : public ::testing::Test {
protected:
    std::shared_ptr<ui::Window> window = uitest::makeWindow(300, 300);
    std::shared_ptr<View> box = std::make_shared<View>(Rect::make(100, 100, 100, 50));
    std::shared_ptr<View> inner = std::make_shared<View>(Rect::make(10, 10, 20, 20));

    void SetUp() override {
        window->addSubview(box);
        box->addSubview(inner);
    }
};

TEST_F(HitTestTest, FindsTheDeepestViewUnderThePoint) {
    // (115, 115) is inside inner; (150, 140) is inside box but past inner; (5, 5) is inside the
    // window only; a point outside the window's own bounds gives null rather than the window.
    EXPECT_EQ(window->hitTest({115, 115}, nullptr), inner);
    EXPECT_EQ(window->hitTest({150, 140}, nullptr), box);
    EXPECT_EQ(window->hitTest({5, 5}, nullptr), window);
    EXPECT_EQ(window->hitTest({-5, 5}, nullptr), nullptr);
}

TEST_F(HitTestTest, FrontmostSiblingWins) {
    // cover overlaps inner's area and is frontmost because it was added last; sending it to the
    // back puts it behind box, so inner wins again.
    auto cover = std::make_shared<View>(Rect::make(100, 100, 50, 50));
    window->addSubview(cover);
    EXPECT_EQ(window->hitTest({115, 115}, nullptr), cover);
    window->sendSubviewToBack(cover);
    EXPECT_EQ(window->hitTest({115, 115}, nullptr), inner);
    window->bringSubviewToFront(cover);
    EXPECT_EQ(window->hitTest({115, 115}, nullptr), cover);
}

struct SkipCase {
    const char* name;
    // Applied to box before the hit; each change must make box, and inner with it, ignore touches.
    void (*change)(View&);
};

class SkippedViewTest : public HitTestTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedViewTest, TouchesFallThroughToTheViewBehind) {
    GetParam().change(*box);
    EXPECT_EQ(window->hitTest({115, 115}, nullptr), window);
}

INSTANTIATE_TEST_SUITE_P(Inert, SkippedViewTest,
                         ::testing::Values(SkipCase{"hidden",
                                                    [](View& v) {
                                                        v.setHidden(true);
                                                    }},
                                           SkipCase{"transparent",
                                                    [](View& v) {
                                                        // An alpha this close to zero must already count as
                                                        // invisible for hit testing.
                                                        v.setAlpha(0.005);
                                                    }},
                                           SkipCase{"noInteraction",
                                                    [](View& v) {
                                                        v.setUserInteractionEnabled(false);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTestTest, ImageViewsTakeNoTouchesUntilAllowed) {
    // A new image view has interaction off, so a touch over it goes to the view behind until
    // interaction is enabled.
    auto image = std::make_shared<ui::ImageView>();
    image->setFrame(Rect::make(0, 0, 50, 50));
    window->addSubview(image);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), window);
    image->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), image);
}

TEST_F(HitTestTest, ScaledViewIsHitWhereItIsDrawn) {
    // Scaled 2x about its centre (150, 125): it now covers 50...250 by 75...175.
    box->setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(box->frame(), Rect::make(50, 75, 200, 100));
    EXPECT_EQ(window->hitTest({60, 80}, nullptr), box);
    // inner sits at 10...30 in box space → 70...110 by 95...135 in the window.
    EXPECT_EQ(window->hitTest({75, 100}, nullptr), inner);
    // (75, 90) is inside the scaled box but above inner's top edge at 95.
    EXPECT_EQ(window->hitTest({75, 90}, nullptr), box);
    EXPECT_EQ(window->hitTest({45, 80}, nullptr), window);
    // (90, 115) is the middle of inner's scaled square; in inner's own 20 point space that is (10,
    // 10), so the inverse mapping undoes the 2x.
    const Point p = inner->convertFrom(Point{90, 115}, nullptr);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 10);
}

TEST_F(HitTestTest, TranslatedAndScrolledViewsConvertBothWays) {
    box->setTransform(AffineTransform::translation(20, -10));
    Rect bounds = box->bounds();
    bounds.origin = {5, 0};
    box->setBounds(bounds);
    const Point inWindow = inner->convert(Point{0, 0}, nullptr);
    EXPECT_DOUBLE_EQ(inWindow.x, 100 + 20 - 5 + 10);
    EXPECT_DOUBLE_EQ(inWindow.y, 100 - 10 + 10);
    const Point back = inner->convertFrom(inWindow, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Converting into box involves neither box's transform nor its scroll, since both lie outside
    // box's own space, so the rect is only moved by inner's frame origin.
    const Rect r = inner->convert(Rect::make(0, 0, 20, 20), box.get());
    EXPECT_EQ(r, Rect::make(10, 10, 20, 20));
    EXPECT_EQ(window->hitTest(inWindow, nullptr), inner);
}

TEST_F(HitTestTest, HierarchyMovesKeepOneSuperview) {
    auto other = std::make_shared<View>();
    window->addSubview(other);
    // Adding inner to other takes it out of box first, so a view has at most one superview.
    other->addSubview(inner);
    EXPECT_EQ(inner->superview(), other);
    EXPECT_TRUE(box->subviews().empty());
    EXPECT_EQ(inner->window(), window);
    inner->removeFromSuperview();
    // Once detached, inner has no window.
    EXPECT_EQ(inner->window(), nullptr);
    window->insertSubview(inner, 0);
    EXPECT_EQ(window->subviews().front(), inner);
    inner->setTag(7);
    EXPECT_EQ(window->viewWithTag(7), inner);
    // The window is box's own ancestor, so placing it inside box would make a cycle; the call
    // leaves the window without a superview.
    box->addSubview(window);
    EXPECT_EQ(window->superview(), nullptr) << "a view never goes inside its own subtree";
}

} // namespace
