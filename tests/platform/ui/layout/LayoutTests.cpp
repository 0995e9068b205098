// Layout: constraints the screens rely on, autoresizing, stack views, scroll content.
#include "platform/graphics/Bitmap.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/StackView.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/PhoneScreen.h"

#include <gtest/gtest.h>

namespace {

using graphics::Rect;
using graphics::Size;
using ui::LayoutConstraint;
using ui::View;

// An empty bitmap of the given size gives an ImageView that intrinsic size, which layout uses when
// no constraint sets the size.
graphics::ImagePtr blankImage(int width, int height) {
    return graphics::Image::make(graphics::Bitmap::make(width, height));
}

class LayoutTest : public ::testing::Test {
protected:
    // The expected frames in these tests assume the phone bounds are 390x844.
    std::shared_ptr<ui::Window> window = uitest::makeWindow();
    std::shared_ptr<View> root = std::make_shared<View>(testsupport::phoneBounds());

    void SetUp() override {
        // The flexible width and height make root track the window's frame when the window is
        // resized.
        root->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        window->addSubview(root);
    }

    std::shared_ptr<View> addConstrainedChild() {
        // The starting frame (1, 2, 3, 4) is arbitrary. Once layout runs, constraints set every
        // edge, so these values never show up in a result.
        auto child = std::make_shared<View>(Rect::make(1, 2, 3, 4));
        root->addSubview(child);
        child->setTranslatesAutoresizingMaskIntoConstraints(false);
        return child;
    }
};

struct PinCase {
    const char* name;
    double top, leading, bottom, trailing;
};

class PinToSuperviewTest : public LayoutTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinToSuperviewTest, PositiveValuesInsetEverySide) {
    const PinCase c = GetParam();
    auto child = std::make_shared<View>();
    root->addSubview(child);
    // pinToSuperview also turns off translatesAutoresizingMaskIntoConstraints. For
    // "differentOnEachSide" the frame is x 20, y 10, width 390 - 20 - 40 = 330 and height 844 - 10
    // - 30 = 804. Negative values push the edges outside the superview, giving (-5, -5, 400, 854).
    ui::pinToSuperview(*child, c.top, c.leading, c.bottom, c.trailing);
    window->layoutIfNeeded();
    EXPECT_FALSE(child->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(child->frame(),
              Rect::make(c.leading, c.top, 390 - c.leading - c.trailing, 844 - c.top - c.bottom));
}

INSTANTIATE_TEST_SUITE_P(Insets, PinToSuperviewTest,
                         ::testing::Values(PinCase{"none", 0, 0, 0, 0},
                                           PinCase{"differentOnEachSide", 10, 20, 30, 40},
                                           PinCase{"negativeOutsets", -5, -5, -5, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, PinToSuperviewWithoutSuperviewChangesNothing) {
    auto lonely = std::make_shared<View>(Rect::make(5, 6, 7, 8));
    // With no superview there is nothing to pin to: no constraint is added and the flag and frame
    // stay as they were.
    ui::pinToSuperview(*lonely, 0, 0, 0, 0);
    EXPECT_TRUE(lonely->translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(lonely->constraints().empty());
    lonely->layoutIfNeeded();
    EXPECT_EQ(lonely->frame(), Rect::make(5, 6, 7, 8));
}

TEST_F(LayoutTest, PinnedViewFollowsTheWindowWhenItResizes) {
    auto child = std::make_shared<View>();
    root->addSubview(child);
    ui::pinToSuperview(*child, 0, 0, 0, 0);
    window->layoutIfNeeded();
    // Root follows the new window frame through autoresizing, and the pinned child follows root
    // through its constraints.
    window->setFrame(Rect::make(0, 0, 300, 500));
    window->layoutIfNeeded();
    EXPECT_EQ(root->frame(), Rect::make(0, 0, 300, 500));
    EXPECT_EQ(child->frame(), Rect::make(0, 0, 300, 500));
}

TEST_F(LayoutTest, AspectRatioGivesTheHeightFromTheWidth) {
    auto image = addConstrainedChild();
    LayoutConstraint::activate({
        image->topAnchor().constraintEqualTo(root->topAnchor(), 20),
        image->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 15),
        image->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -15),
        image->heightAnchor().constraintEqualTo(image->widthAnchor(), 0.75),
    });
    window->layoutIfNeeded();
    EXPECT_EQ(image->frame(), Rect::make(15, 20, 360, 270));
}

TEST_F(LayoutTest, SafeAreaBottomKeepsViewsAboveTheHomeIndicator) {
    // The insets are top 47, left 0, bottom 34, right 0. The bar's bottom sits at 844 - 34 = 810,
    // so its y is 760.
    window->setSafeAreaInsets({47, 0, 34, 0});
    auto bar = addConstrainedChild();
    LayoutConstraint::activate({
        bar->leadingAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->leadingAnchor()),
        bar->trailingAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->trailingAnchor()),
        bar->bottomAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->bottomAnchor()),
        bar->heightAnchor().constraintEqualToConstant(50),
    });
    auto top = addConstrainedChild();
    LayoutConstraint::activate({
        top->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide()->topAnchor()),
        top->leftAnchor().constraintEqualTo(root->leftAnchor()),
        top->widthAnchor().constraintEqualTo(root->widthAnchor(), 0.5),
        top->heightAnchor().constraintEqualTo(bar->heightAnchor(), 2),
    });
    window->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), Rect::make(0, 844 - 34 - 50, 390, 50));
    EXPECT_EQ(top->frame(), Rect::make(0, 47, 195, 100));
}

TEST_F(LayoutTest, CentringUsesIntrinsicSizeWhenNothingElseSetsIt) {
    auto image = std::make_shared<ui::ImageView>(blankImage(100, 60));
    root->addSubview(image);
    image->setTranslatesAutoresizingMaskIntoConstraints(false);
    // No size constraint is given, so the image uses its intrinsic 100x60. Its x is 195 - 50 = 145
    // and its y is 422 - 10 - 30 = 382.
    LayoutConstraint::activate({
        image->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        image->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -10),
    });
    window->layoutIfNeeded();
    EXPECT_EQ(image->frame(), Rect::make(145, 382, 100, 60));
}

TEST_F(LayoutTest, ConstantsChangedLaterTakeEffectAtTheNextLayout) {
    auto child = addConstrainedChild();
    auto top = child->topAnchor().constraintEqualTo(root->topAnchor(), 10);
    auto height = child->heightAnchor().constraintEqualToConstant(40);
    LayoutConstraint::activate({top, height,
                                child->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                child->widthAnchor().constraintEqualToConstant(80)});
    window->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect::make(0, 10, 80, 40));

    // Changing a constant moves nothing by itself. The change is applied at the next
    // layoutIfNeeded.
    top->setConstant(100);
    height->setConstant(5);
    EXPECT_EQ(child->frame(), Rect::make(0, 10, 80, 40)) << "nothing moves before layout";
    window->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect::make(0, 100, 80, 5));

    // Deactivating and reactivating keeps the changed constant of 100, not the one it was created
    // with.
    top->setActive(false);
    top->setActive(true);
    window->layoutIfNeeded();
    EXPECT_EQ(child->frame(), Rect::make(0, 100, 80, 5));
}

TEST_F(LayoutTest, WeakerConstraintGivesWayToRequiredOnes) {
    auto child = addConstrainedChild();
    auto weak = child->widthAnchor().constraintEqualToConstant(500);
    // At defaultHigh the 500-point width gives way to the required leading and trailing insets,
    // leaving 390 - 10 - 10 = 370.
    weak->setPriority(LayoutConstraint::defaultHigh);
    LayoutConstraint::activate(
        {weak, child->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10),
         child->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -10),
         child->topAnchor().constraintEqualTo(root->topAnchor()),
         child->heightAnchor().constraintEqualToConstant(1)});
    window->layoutIfNeeded();
    EXPECT_EQ(child->frame().width(), 370);
}

TEST_F(LayoutTest, VisualFormatPinsAndSizes) {
    auto a = addConstrainedChild();
    auto b = addConstrainedChild();
    std::map<std::string, std::shared_ptr<View>> views{{"a", a}, {"b", b}};
    auto constraints = LayoutConstraint::constraintsWithVisualFormat("H:|[a]|", views);
    auto more = LayoutConstraint::constraintsWithVisualFormat("H:|-[b]-|", views);
    // The test expects "|-[b]-|" to use an 8-point margin, shown by b's x of 8 and width of 374.
    // Vertically: a starts at 8, then a 12-point gap, then b at 44 high reaching the bottom. That
    // makes a 844 - 64 = 780 high and puts b at y 800.
    auto vertical =
        LayoutConstraint::constraintsWithVisualFormat("V:|-8-[a]-(12)-[b(==44)]-0-|", views);
    ASSERT_EQ(constraints.size(), 2u);
    ASSERT_EQ(more.size(), 2u);
    ASSERT_EQ(vertical.size(), 4u);
    LayoutConstraint::activate(constraints);
    LayoutConstraint::activate(more);
    LayoutConstraint::activate(vertical);
    window->layoutIfNeeded();
    EXPECT_EQ(a->frame(), Rect::make(0, 8, 390, 844 - 8 - 12 - 44));
    EXPECT_EQ(b->frame(), Rect::make(8, 844 - 44, 374, 44));
    // An unknown view name or trailing unparsed text produces no constraints at all, rather than a
    // partial list.
    EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormat("H:|[missing]|", views).empty());
    EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormat("H:|[a]junk", views).empty());
}

TEST_F(LayoutTest, RemovingAViewDeactivatesConstraintsThatLeaveItsTree) {
    auto child = addConstrainedChild();
    auto pin = child->topAnchor().constraintEqualTo(root->topAnchor());
    pin->setActive(true);
    ASSERT_TRUE(pin->isActive());
    // The constraint linked child to root. Once child leaves root's tree it is deactivated and
    // removed from root.
    child->removeFromSuperview();
    EXPECT_FALSE(pin->isActive());
    EXPECT_TRUE(root->constraints().empty());
}

TEST_F(LayoutTest, AutoresizingSubviewFollowsAConstrainedParent) {
    auto parent = addConstrainedChild();
    ui::pinToSuperview(*parent, 0, 0, 0, 0);
    window->layoutIfNeeded();
    auto overlay = std::make_shared<View>(parent->bounds());
    overlay->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    parent->addSubview(overlay);
    // The corner is 10 points from parent's right and bottom edges. With flexible left and top
    // margins it keeps that distance, moving to (190, 390) when the window becomes 200x400.
    auto corner = std::make_shared<View>(Rect::make(380, 834, 10, 10));
    corner->setAutoresizingMask(ui::flexibleLeftMargin | ui::flexibleTopMargin);
    parent->addSubview(corner);
    window->setFrame(Rect::make(0, 0, 200, 400));
    window->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), Rect::make(0, 0, 200, 400));
    EXPECT_EQ(corner->frame(), Rect::make(190, 390, 10, 10));
}

TEST_F(LayoutTest, ScrollViewContentIsSizedByItsSubviewsConstraints) {
    auto scroll = std::make_shared<ui::ScrollView>();
    root->addSubview(scroll);
    ui::pinToSuperview(*scroll, 0, 0, 0, 0);
    auto image = std::make_shared<ui::ImageView>(blankImage(1000, 500));
    scroll->addSubview(image);
    image->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Constraints from the scroll view's edges to a subview set the content size, not the scroll
    // view's frame. The content is 20 + 1000 + 30 = 1050 wide and 10 + 500 + 40 = 550 high.
    auto top = image->topAnchor().constraintEqualTo(scroll->topAnchor(), 10);
    auto leading = image->leadingAnchor().constraintEqualTo(scroll->leadingAnchor(), 20);
    auto trailing = scroll->trailingAnchor().constraintEqualTo(image->trailingAnchor(), 30);
    auto bottom = scroll->bottomAnchor().constraintEqualTo(image->bottomAnchor(), 40);
    LayoutConstraint::activate({top, leading, trailing, bottom});
    window->layoutIfNeeded();
    EXPECT_EQ(scroll->frame(), Rect::make(0, 0, 390, 844)) << "edges outside: the frame";
    EXPECT_EQ(image->frame(), Rect::make(20, 10, 1000, 500));
    EXPECT_EQ(scroll->contentSize(), (Size{1050, 550}));

    // The zoomed view's size includes the zoom, so centring constants work at any scale.
    struct Zoomer : ui::ScrollViewDelegate {
        std::shared_ptr<View> view;
        std::shared_ptr<View> viewForZooming(ui::ScrollView&) override { return view; }
    };
    auto zoomer = std::make_shared<Zoomer>();
    zoomer->view = image;
    scroll->setDelegate(zoomer);
    scroll->setMinimumZoomScale(0.25);
    scroll->setMaximumZoomScale(4);
    // At 0.25 the bounds stay 1000x500 but the frame is scaled to 250x125. The content becomes 20
    // + 250 + 30 = 300 by 10 + 125 + 40 = 175, and the constants keep applying at their unscaled
    // size.
    scroll->setZoomScale(0.25);
    EXPECT_EQ(image->bounds().size, (Size{1000, 500}));
    EXPECT_EQ(image->frame(), Rect::make(20, 10, 250, 125));
    EXPECT_EQ(scroll->contentSize(), (Size{300, 175}));
    top->setConstant(100);
    window->layoutIfNeeded();
    EXPECT_EQ(image->frame(), Rect::make(20, 100, 250, 125));
}

// expected holds three frames, in the order first, middle, last. When the middle view is hidden,
// its entry is left empty and never checked.
struct StackCase {
    const char* name;
    ui::StackDistribution distribution;
    bool hideMiddle;
    std::vector<Rect> expected;
};

class StackViewTest : public LayoutTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackViewTest, ArrangesVisibleViewsAlongTheAxis) {
    const StackCase& c = GetParam();
    auto first = std::make_shared<View>();
    auto middle = std::make_shared<View>();
    auto last = std::make_shared<View>();
    // Only first (40) and middle (60) get widths, so the last view takes the space left in the
    // 200-point stack.
    first->widthAnchor().constraintEqualToConstant(40)->setActive(true);
    middle->widthAnchor().constraintEqualToConstant(60)->setActive(true);
    auto stack = ui::StackView::make({first, middle, last});
    stack->setSpacing(10);
    stack->setDistribution(c.distribution);
    root->addSubview(stack);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    LayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                stack->topAnchor().constraintEqualTo(root->topAnchor()),
                                stack->widthAnchor().constraintEqualToConstant(200),
                                stack->heightAnchor().constraintEqualToConstant(30)});
    // Hiding the middle view drops it from the arrangement along with one spacing gap.
    middle->setHidden(c.hideMiddle);
    window->layoutIfNeeded();
    EXPECT_EQ(first->frame(), c.expected[0]);
    if (!c.hideMiddle) {
        EXPECT_EQ(middle->frame(), c.expected[1]);
    }
    EXPECT_EQ(last->frame(), c.expected[2]);
}

// fill: 40 + 10 + 60 + 10 leaves 80 for the last view, or 150 when the middle is hidden.
// fillEqually: (200 - 2 × 10) / 3 = 60 each, or (200 - 10) / 2 = 95 with the middle hidden.
INSTANTIATE_TEST_SUITE_P(
    Distributions, StackViewTest,
    ::testing::Values(StackCase{"fill",
                                ui::StackDistribution::fill,
                                false,
                                {Rect::make(0, 0, 40, 30), Rect::make(50, 0, 60, 30),
                                 Rect::make(120, 0, 80, 30)}},
                      StackCase{"fillHidden",
                                ui::StackDistribution::fill,
                                true,
                                {Rect::make(0, 0, 40, 30), {}, Rect::make(50, 0, 150, 30)}},
                      StackCase{"fillEqually",
                                ui::StackDistribution::fillEqually,
                                false,
                                {Rect::make(0, 0, 60, 30), Rect::make(70, 0, 60, 30),
                                 Rect::make(140, 0, 60, 30)}},
                      StackCase{"fillEquallyHidden",
                                ui::StackDistribution::fillEqually,
                                true,
                                {Rect::make(0, 0, 95, 30), {}, Rect::make(105, 0, 95, 30)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, StackViewIntrinsicSizeLetsItBeCentred) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    for (const auto& v : {a, b}) {
        v->widthAnchor().constraintEqualToConstant(100)->setActive(true);
        v->heightAnchor().constraintEqualToConstant(40)->setActive(true);
    }
    auto stack = ui::StackView::make({a, b});
    stack->setSpacing(10);
    root->addSubview(stack);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Only position is constrained. The size comes from the arranged views: 100 + 10 + 100 = 210
    // wide and 40 high. That puts x at 195 - 105 = 90 and y at 844 - 100 - 40 = 704, and b starts
    // at 110 within the stack.
    LayoutConstraint::activate(
        {stack->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
         stack->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -100)});
    window->layoutIfNeeded();
    EXPECT_EQ(stack->frame(), Rect::make(90, 844 - 100 - 40, 210, 40));
    EXPECT_EQ(b->frame(), Rect::make(110, 0, 100, 40));
}

} // namespace
