//===- tests/common/NavigationBarButtonsTests.cpp - Buttons on and off ----===//
#include "common/NavigationBarButtons.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/BarButtonItem.h"

#include <gtest/gtest.h>

namespace {

// Makes a plain titled item; the title only tells the items apart.
std::shared_ptr<ui::BarButtonItem> item(const char* title) {
    return std::make_shared<ui::BarButtonItem>(title, ui::BarButtonItem::Style::plain);
}

TEST(NavigationBarButtons, TurnTheFirstRightItemAndTheLeftItemOffAndOn) {
    ui::ViewController screen;
    auto back = item("Back");
    auto save = item("SAVE");
    auto addFrame = item("Frame");
    screen.navigationItem()->setLeftBarButtonItem(back);
    screen.navigationItem()->setRightBarButtonItems({save, addFrame});

    // Disabling touches only the left item and the first right item, so addFrame, the second item
    // on the right, stays enabled.
    common::disableNavigationBarButtons(screen);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(addFrame->isEnabled()) << "further right items keep their state";

    common::enableNavigationBarButtons(screen);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(addFrame->isEnabled());
}

// With no left item, or no items at all, both calls skip the missing slots. Enabling does not
// create an item where none was set.
TEST(NavigationBarButtons, MissingItemsAreSkipped) {
    ui::ViewController screen;
    auto save = item("SAVE");
    screen.navigationItem()->setRightBarButtonItem(save);
    common::disableNavigationBarButtons(screen);
    EXPECT_FALSE(save->isEnabled());
    ui::ViewController bare;
    common::enableNavigationBarButtons(bare);
    EXPECT_EQ(bare.navigationItem()->leftBarButtonItem(), nullptr);
}

} // namespace
