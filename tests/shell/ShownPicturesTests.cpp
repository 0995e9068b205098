// A grid counts as showing its pictures only once cells are laid out on screen
// and each of their image views holds a picture: the tour's expect-items step
// waits for that before a screenshot.
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/views/ImageView.h"
#include "shell/ShownPictures.h"
#include "tests/support/PhoneScreen.h"

#include <gtest/gtest.h>

namespace {

// Holds the image view that the grid creates on a cell's first use.
class PictureCell : public ui::CollectionViewCell {
public:
    std::shared_ptr<ui::ImageView> picture;
};

// A grid whose items have pictures only once they have arrived.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    // count is the number of items reported and arrived decides whether their cells get a picture.
    // Both are read on the next reloadData.
    int count = 0;
    bool arrived = false;
    int numberOfItems(ui::CollectionView&, int) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override {
        auto cell = view.dequeueReusableCell<PictureCell>("Cell", path);
        // A reused cell already has its image view, so one is made and added only the first time.
        if (!cell->picture) {
            cell->picture = std::make_shared<ui::ImageView>();
            cell->picture->setFrame(graphics::Rect::make(0, 0, 100, 100));
            cell->contentView()->addSubview(cell->picture);
        }
        // Once arrived, each cell gets a blank 10 by 10 image. Before that it gets null, so the
        // cells are laid out but hold no picture.
        cell->picture->setImage(
            arrived ? graphics::ImageRenderer({10, 10}).image([](graphics::GraphicsContext&) {})
                    : nullptr);
        return cell;
    }
    std::optional<graphics::Size>
    sizeForItem(ui::CollectionView&, const ui::CollectionViewFlowLayout&, ui::IndexPath) override {
        return graphics::Size{100, 100};
    }
};

TEST(ShownPicturesTest, AGridShowsItsPicturesOnlyOnceCellsHoldThem) {
    const auto window = testsupport::phoneWindow();
    const auto grid = std::make_shared<Grid>();
    const auto view = std::make_shared<ui::CollectionView>(
        graphics::Rect::make(0, 0, 390, 700), std::make_shared<ui::CollectionViewFlowLayout>());
    view->registerClass<PictureCell>("Cell");
    view->setDataSource(grid);
    view->setDelegate(grid);
    window->addSubview(view);

    // Asking for zero pictures passes even with no items. Asking for more items than are laid out
    // fails.
    EXPECT_TRUE(shell::showsItsPictures(*view, 0)) << "nothing asked, nothing to wait for";
    EXPECT_FALSE(shell::showsItsPictures(*view, 2)) << "no items yet";

    grid->count = 2;
    view->reloadData();
    EXPECT_FALSE(shell::showsItsPictures(*view, 2)) << "two items, their pictures still on the way";
    EXPECT_FALSE(shell::showsItsPictures(*view, 3)) << "fewer items than asked";

    grid->arrived = true;
    // reloadData rebuilds the cells so they pick up the pictures.
    view->reloadData();
    EXPECT_TRUE(shell::showsItsPictures(*view, 2)) << "two items with their pictures";
}

} // namespace
