/*
 * Checks the nib-loaded strip cell's selection overlay under a manual clock. makeCell registers
 * the editor nibs, takes the first object the FilterCell nib makes and, when given an item, sets
 * its index path to that item of section 0. overlays counts the content view's direct subviews
 * that carry the overlay tag, while overlay fetches one of them. Fades only move when a test calls
 * clock.advance, so each alpha is read at an exact moment.
 */
#include "editors/EditorScenes.h"
#include "editors/FilterCell.h"
#include "platform/components/animation/AnimationView.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/app/Nib.h"

#include <gtest/gtest.h>

namespace {

struct FilterCellTest : ::testing::Test {
    dispatch::ManualClockScope clock;

    static std::shared_ptr<FilterCell> makeCell(std::optional<int> item) {
        editors::registerEditorNibs();
        auto cell = std::dynamic_pointer_cast<FilterCell>(
            ui::Nib::named("FilterCell")->instantiate(nullptr).at(0));
        // With no item, the cell keeps the nib's own index path.
        if (item)
            cell->indexPath = ui::IndexPath{0, *item};
        return cell;
    }
    static int overlays(FilterCell& cell) {
        int count = 0;
        for (const auto& view : cell.contentView()->subviews())
            count += view->tag() == FilterCell::SelectedLayerTag;
        return count;
    }
    static std::shared_ptr<ui::View> overlay(FilterCell& cell) {
        return cell.contentView()->viewWithTag(FilterCell::SelectedLayerTag);
    }
};

TEST_F(FilterCellTest, NibConnectsTheThumbnailAt70Points) {
    auto cell = makeCell(0);
    EXPECT_EQ(cell->bounds().size, (graphics::Size{70, 70}));
    EXPECT_TRUE(cell->imageView.lock());
    EXPECT_FALSE(cell->hasSelectedLayer());
}

TEST_F(FilterCellTest, ShowingTwiceKeepsOneOverlayFadedIn) {
    auto cell = makeCell(2);
    cell->showSelectedLayer();
    // The overlay starts fully transparent and only reaches alpha 1 after fadeDuration.
    EXPECT_DOUBLE_EQ(overlay(*cell)->presentationAlpha(), 0);
    cell->showSelectedLayer();
    clock.advance(FilterCell::fadeDuration);
    EXPECT_EQ(overlays(*cell), 1);
    EXPECT_DOUBLE_EQ(overlay(*cell)->presentationAlpha(), 1);
}

TEST_F(FilterCellTest, ShowingDuringTheFadeOutDoesNothingAndTheCellEndsBare) {
    auto cell = makeCell(3);
    cell->showSelectedLayer();
    clock.advance(FilterCell::fadeDuration);
    cell->hideSelectedLayer();
    clock.advance(0.1);
    // This show comes 0.1 into the fade-out. The cell keeps its single overlay and, once the rest
    // of the fade passes, has none.
    cell->showSelectedLayer();
    EXPECT_EQ(overlays(*cell), 1);
    clock.advance(FilterCell::fadeDuration);
    EXPECT_FALSE(cell->hasSelectedLayer());
}

TEST_F(FilterCellTest, FirstItemGetsTheDarkVeilAgainAndAgain) {
    auto cell = makeCell(0);
    cell->showSelectedLayer();
    const auto veil = overlay(*cell);
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->backgroundColor(), (graphics::Color{0, 0, 0, 0.3}));
    EXPECT_TRUE(veil->subviews().empty()) << "no animation";
    cell->hideSelectedLayer();
    clock.advance(FilterCell::fadeDuration);
    cell->showSelectedLayer();
    // After a hide and a full fade, showing again returns the very view object that was shown
    // first.
    EXPECT_EQ(overlay(*cell), veil);
}

TEST_F(FilterCellTest, OtherItemsGetAWhiteFramedVeilWithThePlayingTuneIcon) {
    // Item 5 and a cell with no index path are expected to get the same white veil.
    for (std::optional<int> item : {std::optional<int>{5}, std::optional<int>{}}) {
        auto cell = makeCell(item);
        cell->showSelectedLayer();
        const auto veil = overlay(*cell);
        ASSERT_TRUE(veil);
        EXPECT_EQ(veil->backgroundColor(), (graphics::Color{1, 1, 1, 0.6}));
        EXPECT_DOUBLE_EQ(veil->layer().borderWidth(), 2);
        EXPECT_EQ(veil->layer().borderColor(), graphics::Color::black());
        ASSERT_EQ(veil->subviews().size(), 1u);
        auto icon = std::dynamic_pointer_cast<components::AnimationView>(veil->subviews()[0]);
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->loadError());
        EXPECT_TRUE(icon->isAnimationPlaying());
        EXPECT_EQ(icon->loopMode(), components::LottieLoopMode::playOnce);
        // A 35-point icon is centred in the 70-point cell: (70 - 35) / 2 = 17.5 on each axis.
        EXPECT_EQ(icon->frame(), graphics::Rect::make(17.5, 17.5, 35, 35));
        EXPECT_EQ(icon->contentMode(), ui::ContentMode::scaleAspectFit);
    }
}

} // namespace
