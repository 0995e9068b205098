// A small screen built, laid out, driven by fingers, animated and rendered.
#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/StackView.h"
#include "platform/ui/views/VisualEffectView.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PhoneScreen.h"

#include <gtest/gtest.h>

namespace {

using graphics::Color;
using graphics::Point;
using graphics::Rect;
using ui::LayoutConstraint;
using ui::TouchPhase;

// Scroll view delegate that offers zoomed as the view to zoom and counts scrollViewDidZoom calls,
// which the pinch check reads.
struct ZoomDelegate : ui::ScrollViewDelegate {
    std::shared_ptr<ui::View> zoomed;
    int zooms = 0;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return zoomed; }
    void scrollViewDidZoom(ui::ScrollView&) override { ++zooms; }
};

// Custom button with a white title on black at half alpha and 8-point corners. The render check
// samples this colour over the root's light background.
std::shared_ptr<ui::Button> roundedButton(const std::string& title) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setBackgroundColor(Color::black().withAlpha(0.5));
    button->layer().setCornerRadius(8);
    return button;
}

// Builds a phone-sized screen: a title, a photo in a zoomable scroll view, a slider and a
// two-button bar. All four are placed by constraints against the root and its safe-area guide.
class ScreenTest : public ::testing::Test {
protected:
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = uitest::makeWindow();
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(testsupport::phoneBounds());
    std::shared_ptr<ui::Label> title = std::make_shared<ui::Label>("Sketch Effects");
    std::shared_ptr<ui::ScrollView> scroll = std::make_shared<ui::ScrollView>();
    std::shared_ptr<ui::ImageView> photo = std::make_shared<ui::ImageView>();
    std::shared_ptr<ZoomDelegate> zoom = std::make_shared<ZoomDelegate>();
    std::shared_ptr<ui::Slider> slider = std::make_shared<ui::Slider>();
    std::shared_ptr<ui::Button> deleteButton = roundedButton("Delete");
    std::shared_ptr<ui::Button> shareButton = roundedButton("Share");
    std::shared_ptr<ui::StackView> bottomBar = ui::StackView::make({deleteButton, shareButton});

    void SetUp() override {
        // Insets of 47 at the top and 34 at the bottom feed the safe-area guide, which the title
        // and the bottom bar are pinned to. The expected frames in the test are worked from these
        // numbers.
        window->setSafeAreaInsets({47, 0, 34, 0});
        window->makeKeyAndVisible();
        root->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        root->setBackgroundColor(Color{0.95, 0.94, 0.9, 1});
        window->addSubview(root);

        auto font = graphics::Font::named("CabinSketch-Bold", 28);
        ASSERT_TRUE(font.has_value());
        title->setFont(*font);
        title->setTextAlignment(graphics::TextAlignment::center);
        for (const auto& v :
             std::vector<std::shared_ptr<ui::View>>{title, scroll, slider, bottomBar}) {
            root->addSubview(v);
            // Turned off for each added view so that only the constraints below decide its frame.
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
        }
        const auto& safe = root->safeAreaLayoutGuide();
        // The title sits 8 below the safe top. The scroll view is 8 below the title, with 16-point
        // side margins and a height proportional to its width. The slider is 24 below that, with
        // 32-point margins. The bar is 20 above the safe bottom, centred, at 220 by 44.
        LayoutConstraint::activate({
            title->topAnchor().constraintEqualTo(safe->topAnchor(), 8),
            title->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
            scroll->topAnchor().constraintEqualTo(title->bottomAnchor(), 8),
            scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
            scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16),
            scroll->heightAnchor().constraintEqualTo(scroll->widthAnchor(), 300.0 / 451 * 1.2),
            slider->topAnchor().constraintEqualTo(scroll->bottomAnchor(), 24),
            slider->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
            slider->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -32),
            bottomBar->bottomAnchor().constraintEqualTo(safe->bottomAnchor(), -20),
            bottomBar->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
            bottomBar->widthAnchor().constraintEqualToConstant(220),
            bottomBar->heightAnchor().constraintEqualToConstant(44),
        });
        // fillEqually with spacing 10 splits the 220-point bar into two buttons of (220 - 10) / 2
        // = 105 points, so Share starts at 105 + 10 = 115.
        bottomBar->setDistribution(ui::StackDistribution::fillEqually);
        bottomBar->setSpacing(10);

        // The zooming page: the photo tied to the scroll view's edges.
        auto decoded = graphics::decodeImageFile(testsupport::samplePhoto("chelsea.png"));
        ASSERT_TRUE(decoded.ok());
        photo->setImage(decoded.value());
        photo->setContentMode(ui::ContentMode::scaleAspectFill);
        photo->setClipsToBounds(true);
        scroll->setBackgroundColor(Color::grey(0.2));
        scroll->layer().setCornerRadius(12);
        scroll->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
        scroll->addSubview(photo);
        // Pinned with zero insets, so the scroll view's content size follows the photo's frame;
        // the test checks this before and after zooming.
        ui::pinToSuperview(*photo, 0, 0, 0, 0);
        zoom->zoomed = photo;
        scroll->setDelegate(zoom);
        slider->setValue(0.25);
        // Layout must run here so that both bounds are real before fit is computed from them.
        window->layoutIfNeeded();
        // fit is the zoom scale at which the photo's width equals the scroll view's. It is the
        // minimum scale and the starting scale, and four times it is the maximum.
        const double fit = scroll->bounds().width() / photo->bounds().width();
        scroll->setMinimumZoomScale(fit);
        scroll->setMaximumZoomScale(fit * 4);
        scroll->setZoomScale(fit);
    }
};

TEST_F(ScreenTest, LaysOutDrivesAnimatesAndRenders) {
    // Laid out from constraints.
    EXPECT_EQ(title->frame().minY(), 47 + 8);
    // The phone is 390 points wide, so a centred title has midX 390 / 2 = 195.
    EXPECT_DOUBLE_EQ(title->frame().midX(), 195);
    // Bar y = 844 - 34 (bottom inset) - 20 - 44 = 746, and x = (390 - 220) / 2 = 85.
    EXPECT_EQ(bottomBar->frame(), Rect::make(85, 844 - 34 - 20 - 44, 220, 44));
    EXPECT_EQ(shareButton->frame(), Rect::make(115, 0, 105, 44));
    EXPECT_DOUBLE_EQ(photo->frame().width(), scroll->bounds().width());
    EXPECT_EQ(scroll->contentSize(), photo->frame().size);

    // Buttons in the stack take taps.
    int shares = 0;
    shareButton->addAction(ui::touchUpInside, [&](ui::Control&, const ui::Event*) { ++shares; });
    // The point (50, 22) lies inside the 105 by 44 Share button. Converting to nullptr gives
    // window coordinates, which tap expects.
    uitest::tap(*window, shareButton->convert(Point{50, 22}, nullptr));
    EXPECT_EQ(shares, 1);

    // The slider follows a drag of its thumb.
    const Point thumb = slider->convert(slider->thumbRect().center(), nullptr);
    // travel is how far the thumb's centre can move along the track. Dragging half of it from
    // value 0.25 adds 0.5, giving 0.75.
    const double travel = slider->bounds().width() - ui::Slider::thumbDiameter;
    uitest::drag(*window, thumb, {thumb.x + travel / 2, thumb.y});
    EXPECT_NEAR(slider->value(), 0.75, 1e-9);

    // Two fingers spread on the photo zoom the scroll view in, around their centre.
    const Point middle = scroll->convert(scroll->bounds().center(), nullptr);
    const double before = scroll->zoomScale();
    // The fingers start 40 points apart and end 80 apart, so the pinch scale is 80 / 40 = 2 and
    // the zoom doubles.
    window->sendTouches(TouchPhase::began,
                        {{1, {middle.x - 20, middle.y}}, {2, {middle.x + 20, middle.y}}});
    window->sendTouches(TouchPhase::moved,
                        {{1, {middle.x - 30, middle.y}}, {2, {middle.x + 30, middle.y}}});
    window->sendTouches(TouchPhase::moved,
                        {{1, {middle.x - 40, middle.y}}, {2, {middle.x + 40, middle.y}}});
    window->sendTouches(TouchPhase::ended,
                        {{1, {middle.x - 40, middle.y}}, {2, {middle.x + 40, middle.y}}});
    EXPECT_NEAR(scroll->zoomScale(), before * 2, 1e-9);
    EXPECT_GT(zoom->zooms, 0);
    EXPECT_EQ(scroll->contentSize(), photo->frame().size);
    const Point offset = scroll->contentOffset();
    // A positive x offset shows the zoom kept the point between the fingers in place instead of
    // growing from the content's top-left corner.
    EXPECT_GT(offset.x, 0) << "zoomed about the fingers, not the corner";

    // And one finger then scrolls the zoomed photo.
    uitest::drag(*window, {middle.x + 40, middle.y}, {middle.x, middle.y});
    // Dragging the finger 40 points left moves the content offset 40 points right.
    EXPECT_NEAR(scroll->contentOffset().x, offset.x + 40, 1e-9);

    // A blur fades in over the photo on the manual clock.
    auto blur = std::make_shared<ui::VisualEffectView>(ui::BlurStyle::light);
    blur->setFrame(Rect::make(0, 0, scroll->bounds().width(), 60));
    blur->setAutoresizingMask(ui::flexibleWidth);
    auto caption = std::make_shared<ui::Label>("Coal");
    caption->setFont(graphics::Font::system(22, graphics::FontWeight::semibold));
    caption->setFrame(blur->bounds());
    caption->setTextAlignment(graphics::TextAlignment::center);
    blur->contentView()->addSubview(caption);
    root->addSubview(blur);
    // Centred horizontally on the screen at 40 above the scroll view's bottom. Being 60 tall, the
    // blur spans from 70 to 10 points above that bottom.
    blur->setCenter({195, scroll->frame().maxY() - 40});
    blur->setAlpha(0);
    bool faded = false;
    ui::animate(
        0.5, 0, {ui::AnimationCurve::easeOut}, [&] { blur->setAlpha(1); },
        [&](bool finished) { faded = finished; });
    // Halfway through the 0.5-second fade, the presentation alpha must be strictly between 0 and
    // 1. After the other 0.25 seconds the completion receives finished as true.
    clock.advance(0.25);
    EXPECT_GT(blur->presentationAlpha(), 0);
    EXPECT_LT(blur->presentationAlpha(), 1);
    clock.advance(0.25);
    EXPECT_TRUE(faded);

    // Scale 2 turns the 390 by 844 window into 780 by 1688 pixels.
    auto image = ui::Renderer::snapshot(*window, 2);
    ASSERT_TRUE(image && image->bitmap());
    EXPECT_EQ(image->bitmap()->width(), 780);
    EXPECT_EQ(image->bitmap()->height(), 1688);
    // The Share button's translucent black over the light background.
    const auto button = uitest::pixelAt(*image, 2 * (85 + 115 + 5), 2 * (844 - 34 - 20 - 40));
    EXPECT_LT(button.r, 140);
    // The background's red of 0.95 is about 242 out of 255. Half-alpha black over it gives about
    // 121, inside the 100 to 140 window.
    EXPECT_GT(button.r, 100);
    // The slider's filled track left of the thumb is in the tint.
    const Point track = slider->convert(Point{10, slider->bounds().height() / 2}, nullptr);
    const auto tint =
        uitest::pixelAt(*image, static_cast<int>(track.x * 2), static_cast<int>(track.y * 2));
    EXPECT_GT(tint.b, 200);
    EXPECT_LT(tint.r, 60);

    auto png = graphics::encodePng(*image);
    ASSERT_TRUE(png.ok());
    const auto path = foundation::homeDirectory() / "ui-screen.png";
    ASSERT_TRUE(foundation::writeAtomically(path, png.value()).ok());
    // The encoded PNG is written to the home directory and must be over 10000 bytes.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

} // namespace
