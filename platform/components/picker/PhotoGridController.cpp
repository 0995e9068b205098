/*
 * Builds the photo library's grid screen. viewDidLoad keeps only the image assets of the library
 * fetch, in fetch order, and sets up a flow-layout collection view that this controller feeds as
 * both data source and delegate; an empty result also adds a centred empty state.
 * viewDidLayoutSubviews sizes the square items from the view's width and scrolls to the last item
 * once. cellForItem asks the shared image manager for each thumbnail and ties the answer to the
 * cell's stored request ID. didSelectItem hands the tapped asset to the picker through a weak
 * pointer, so taps do nothing once the picker is gone.
 */
#include "platform/components/picker/PhotoGridController.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/components/picker/PickerStyle.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/Font.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <cmath>

namespace components {

namespace {

// Reuse identifier that registerClass and dequeueReusableCell must share; a mismatch would leave
// no cell class to dequeue.
constexpr const char* cellIdentifier = "PhotoGridCell";

// A square thumbnail that keeps the request it waits for, so a reused cell
// never shows the picture of the item it showed before.
class ThumbnailCell final : public ui::CollectionViewCell {
public:
    // Subviews join once the cell is held by a shared pointer.
    static std::shared_ptr<ui::CollectionViewCell> make() {
        auto cell = std::make_shared<ThumbnailCell>();
        cell->m_image = std::make_shared<ui::ImageView>();
        cell->m_image->setContentMode(ui::ContentMode::scaleAspectFill);
        cell->m_image->setClipsToBounds(true);
        cell->m_image->setBackgroundColor(pickerstyle::ground);
        cell->contentView()->addSubview(cell->m_image);
        return cell;
    }
    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        m_image->setFrame(contentView()->bounds());
    }
    // Clears the old thumbnail and cancels its pending request; resetting the ID also makes any
    // late answer for that request fail the ID check in cellForItem's callback.
    void prepareForReuse() override {
        m_image->setImage(nullptr);
        if (m_request != photos::invalidImageRequestID)
            photos::ImageManager::defaultManager()->cancelImageRequest(m_request);
        m_request = photos::invalidImageRequestID;
    }
    // A highlighted cell shows its picture at 70% opacity.
    void setHighlighted(bool highlighted) override {
        CollectionViewCell::setHighlighted(highlighted);
        m_image->setAlpha(highlighted ? 0.7 : 1);
    }
    const std::shared_ptr<ui::ImageView>& imageView() const { return m_image; }
    // Public so cellForItem can store the request it starts and the callback can compare against
    // it; invalidImageRequestID means nothing is pending.
    photos::ImageRequestID m_request = photos::invalidImageRequestID;

private:
    std::shared_ptr<ui::ImageView> m_image;
};

} // namespace

PhotoGridController::PhotoGridController(std::weak_ptr<ImagePickerController> picker)
    : m_picker(std::move(picker)) {
    setTitle("Photos");
}

// The bar buttons hold the picker weakly and do nothing once it is gone.
void PhotoGridController::viewDidLoad() {
    view()->setBackgroundColor(graphics::Color::white());
    navigationItem()->setRightBarButtonItem(pickerstyle::pickerButton(
        "Cancel", "ImagePicker.Cancel", m_picker, &ImagePickerController::cancel));
    navigationItem()->setLeftBarButtonItem(pickerstyle::pickerButton(
        "Files", "ImagePicker.Files", m_picker, &ImagePickerController::showFileBrowser));

    // Non-image assets are dropped here, so an item index maps straight into m_assets in both
    // cellForItem and didSelectItem.
    const auto fetched = photos::Asset::fetchAssets();
    for (std::size_t i = 0; i < fetched.count(); ++i) {
        const auto& asset = fetched.objectAtIndex(i);
        if (asset.mediaType() == photos::AssetMediaType::image)
            m_assets.push_back(asset);
    }

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->minimumLineSpacing = spacing;
    layout->minimumInteritemSpacing = spacing;
    m_grid = std::make_shared<ui::CollectionView>(view()->bounds(), layout);
    m_grid->setBackgroundColor(graphics::Color::white());
    m_grid->setAccessibilityIdentifier("ImagePicker.Grid");
    m_grid->setAlwaysBounceVertical(true);
    m_grid->registerClass(&ThumbnailCell::make, cellIdentifier);
    m_grid->setDataSource(foundation::strongSelf(this));
    m_grid->setDelegate(foundation::strongSelf(this));
    view()->addSubview(m_grid);
    // The empty state is added after the grid, so it sits on top of it.
    if (m_assets.empty())
        showEmptyState();
}

void PhotoGridController::showEmptyState() {
    m_emptyState = std::make_shared<ui::View>();
    auto icon =
        std::make_shared<ui::ImageView>(pickerstyle::pictureIcon(pickerstyle::secondaryInk));
    // Tags 1 to 4 let viewDidLayoutSubviews find the icon, title, message and button with
    // viewWithTag instead of keeping fields for them.
    icon->setTag(1);
    icon->setFrame(graphics::Rect::make(0, 0, 48, 48));
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    m_emptyState->addSubview(icon);
    auto title = std::make_shared<ui::Label>("No Photos");
    title->setTag(2);
    // value_or falls back to the semibold system font when the named font yields no value.
    title->setFont(graphics::Font::named("CabinSketch-Bold", 22)
                       .value_or(graphics::Font::system(22, graphics::FontWeight::semibold)));
    title->setTextColor(pickerstyle::ink);
    title->setTextAlignment(graphics::TextAlignment::center);
    m_emptyState->addSubview(title);
    auto message = std::make_shared<ui::Label>(
        "Your photo library has no pictures yet. Open a picture file from this computer instead.");
    message->setTag(3);
    message->setFont(graphics::Font::system(15));
    message->setTextColor(pickerstyle::secondaryInk);
    message->setTextAlignment(graphics::TextAlignment::center);
    message->setNumberOfLines(0);
    m_emptyState->addSubview(message);
    auto open = std::make_shared<ui::Button>(ui::ButtonType::custom);
    open->setTag(4);
    open->setTitle("Open a File");
    open->setTitleColor(graphics::Color::white());
    open->setBackgroundColor(pickerstyle::ink);
    open->layer().setCornerRadius(5);
    open->titleLabel()->setFont(graphics::Font::system(17, graphics::FontWeight::semibold));
    open->setAccessibilityIdentifier("ImagePicker.OpenFile");
    // A weak copy, so the button's action does not keep the picker alive.
    const std::weak_ptr<ImagePickerController> picker = m_picker;
    open->addAction(ui::touchUpInside, [picker](ui::Control&, const ui::Event*) {
        if (auto p = picker.lock())
            p->showFileBrowser();
    });
    m_emptyState->addSubview(open);
    view()->addSubview(m_emptyState);
}

void PhotoGridController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    m_grid->setFrame(b);
    // Worked example: width 375, three 2-point gaps: (375 - 6) / 4 = 92.25, floored to 92, so four
    // items plus gaps take 374 points and still fit on one row.
    const double side = std::floor((b.width() - spacing * (columns - 1)) / columns);
    m_grid->collectionViewLayout()->itemSize = {side, side};
    if (m_emptyState) {
        const double width = b.width() - 64;
        // 32-point margins on each side, top at 22% of the height; the message height is measured
        // for the full width, so with a 40-point message the button lands at 102 + 40 + 24 = 166.
        m_emptyState->setFrame(graphics::Rect::make(32, b.height() * 0.22, width, 260));
        auto message = m_emptyState->viewWithTag(3);
        const double messageHeight = message->sizeThatFits({width, 1000}).height;
        m_emptyState->viewWithTag(1)->setFrame(graphics::Rect::make(width / 2 - 24, 0, 48, 48));
        m_emptyState->viewWithTag(2)->setFrame(graphics::Rect::make(0, 64, width, 30));
        message->setFrame(graphics::Rect::make(0, 102, width, messageHeight));
        m_emptyState->viewWithTag(4)->setFrame(
            graphics::Rect::make(width / 2 - 90, 102 + messageHeight + 24, 180, 48));
    }
    // Runs once, and only after a layout with a real height; layoutIfNeeded first applies the new
    // item size so the grid can reach the last item, which opens the grid on the newest pictures.
    if (!m_scrolledToEnd && !m_assets.empty() && b.height() > 0) {
        m_scrolledToEnd = true;
        m_grid->layoutIfNeeded();
        m_grid->scrollToItem({0, static_cast<int>(m_assets.size()) - 1},
                             ui::CollectionViewScrollPosition::bottom, false);
    }
}

int PhotoGridController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(m_assets.size());
}

std::shared_ptr<ui::CollectionViewCell> PhotoGridController::cellForItem(ui::CollectionView& grid,
                                                                         ui::IndexPath indexPath) {
    auto cell = grid.dequeueReusableCell<ThumbnailCell>(cellIdentifier, indexPath);
    const auto& asset = m_assets.at(static_cast<std::size_t>(indexPath.item));
    cell->setAccessibilityIdentifier("ImagePicker.Photo." + std::to_string(indexPath.item));
    // The request is in pixels: for example, a 92-point item on a scale-2 screen asks for 184 by
    // 184.
    const double side = grid.collectionViewLayout()->itemSize.width * ui::Screen::main().scale();
    // Held weakly so a pending request does not keep a cell alive after the grid drops it.
    const std::weak_ptr<ThumbnailCell> weakCell = cell;
    cell->m_request = photos::ImageManager::defaultManager()->requestImage(
        asset, {side, side}, photos::ImageContentMode::aspectFill, std::nullopt,
        [weakCell](graphics::ImagePtr image, const photos::ImageResultInfo& info) {
            // Drops answers for a cell that is gone or has moved on to another request; clearing
            // the ID afterwards means only the first answer for a request is shown.
            const auto target = weakCell.lock();
            if (!target || target->m_request != info.requestID)
                return;
            target->m_request = photos::invalidImageRequestID;
            target->imageView()->setImage(std::move(image));
        });
    return cell;
}

void PhotoGridController::didSelectItem(ui::CollectionView& grid, ui::IndexPath indexPath) {
    // Deselects at once so no selection lingers when the picker moves on or the screen stays.
    grid.deselectItem(indexPath, false);
    if (const auto picker = m_picker.lock())
        picker->pickAsset(m_assets.at(static_cast<std::size_t>(indexPath.item)));
}

} // namespace components
