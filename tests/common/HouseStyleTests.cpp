//===- tests/common/HouseStyleTests.cpp - One look for every screen --------===//
#include "common/BarItems.h"
#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/NamedColor.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <gtest/gtest.h>

namespace {

// A minimal screen that counts Back taps, so that the back item's binding to it can be observed.
class Screen : public ui::ViewController {
public:
    int backs = 0;
    void didClickBack() { ++backs; }
};

// Sends the touch-up-inside event directly, which fires the button's registered action without
// simulating a touch.
void tap(ui::Button& button) {
    button.sendActions(ui::touchUpInside, nullptr);
}

} // namespace

// Role colours must resolve to the catalogue's named colours. installedHeadingFont is compared
// with the named heading face. headingFont is checked by point size alone.
TEST(HouseStyle, ColoursByRoleAreTheCataloguesAndTheHeadingsCabinSketch) {
    EXPECT_EQ(housestyle::ink(), graphics::namedColor("App.Black"));
    EXPECT_EQ(housestyle::secondaryInk(), graphics::namedColor("App.Grey"));
    EXPECT_EQ(housestyle::inkOnFill(), graphics::namedColor("App.White"));
    EXPECT_EQ(housestyle::installedHeadingFont(18), graphics::Font::named("CabinSketch-Bold", 18));
    EXPECT_EQ(housestyle::headingFont(18).pointSize(), 18);
}

// The save item wraps a custom button, reached through customView, whose look, size and action are
// all checked.
TEST(HouseStyle, TheSaveItemIsInkFilledAndRunsItsAction) {
    int saves = 0;
    const auto item = housestyle::makeSaveItem([&] { ++saves; });
    const auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->title(), "SAVE");
    EXPECT_EQ(button->accessibilityIdentifier(), "SAVE");
    EXPECT_EQ(button->titleColor(), housestyle::inkOnFill());
    EXPECT_EQ(button->backgroundColor(), housestyle::ink());
    EXPECT_EQ(button->layer().cornerRadius(), 5);
    EXPECT_EQ(button->bounds().size, (graphics::Size{40, 22}));
    // installedHeadingFont can come back empty, so the title font is compared only when it returns
    // a face.
    if (const auto font = housestyle::installedHeadingFont(13)) {
        EXPECT_EQ(button->titleLabel()->font(), *font);
    }
    tap(*button);
    EXPECT_EQ(saves, 1);
}

TEST(HouseStyle, IconButtonsShowTheirImageInInk) {
    int taps = 0;
    // The width and height arguments become the button's bounds. Template rendering lets the ink
    // tint colour the image, and barItem wraps the same button as its custom view.
    const auto button = housestyle::makeIconButton("General.AddFrame", 48, 22, [&] { ++taps; });
    EXPECT_EQ(button->bounds().size, (graphics::Size{48, 22}));
    EXPECT_EQ(button->imageView()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(button->tintColor(), housestyle::ink());
    EXPECT_EQ(housestyle::barItem(button)->customView(), button);
    tap(*button);
    EXPECT_EQ(taps, 1);
}

// The action is bound through foundation::weakly, so the item must not hold a strong reference to
// the screen.
TEST(HouseStyle, TheBackItemCallsItsScreenOnlyWhileTheScreenIsThere) {
    auto screen = std::make_shared<Screen>();
    const auto back =
        housestyle::makeBackItem("back", foundation::weakly(screen.get(), &Screen::didClickBack));
    EXPECT_EQ(back->image(),
              graphics::namedImage("General.ArrowLeft", foundation::Device::mainScreen().scale));
    EXPECT_EQ(back->style(), ui::BarButtonItem::Style::done);
    EXPECT_EQ(back->tintColor(), housestyle::ink());
    EXPECT_EQ(back->accessibilityIdentifier(), "back");
    back->performAction();
    EXPECT_EQ(screen->backs, 1);

    const std::weak_ptr<Screen> watch = screen;
    screen.reset();
    // Once the screen is gone, performing the action again must not reach it; the test only
    // requires that the call returns.
    EXPECT_TRUE(watch.expired()) << "the item must not keep its screen";
    back->performAction();
}

// setTitleView leaves a screen that has no navigation controller without a title view. Inside a
// navigation controller, the title view takes the navigation bar's size and holds the label as its
// first subview.
TEST(HouseStyle, TheTitleViewIsATwoLineLeftAlignedLabelInANavigationController) {
    auto alone = std::make_shared<Screen>();
    housestyle::setTitleView(*alone, "Sketch Effects");
    EXPECT_EQ(alone->navigationItem()->titleView(), nullptr);

    auto screen = std::make_shared<Screen>();
    const auto navigation = ui::NavigationController::withRoot(screen);
    housestyle::setTitleView(*screen, "Sketch Effects");
    const auto titleView = screen->navigationItem()->titleView();
    ASSERT_NE(titleView, nullptr);
    const auto label = std::dynamic_pointer_cast<ui::Label>(titleView->subviews().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Sketch Effects");
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->textAlignment(), graphics::TextAlignment::left);
    EXPECT_EQ(titleView->bounds().size, navigation->navigationBar()->bounds().size);
}
