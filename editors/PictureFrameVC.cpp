/*
 * Runs the frame screen: viewDidLoad shows the picture and the first frame, and each layout pass
 * refits the picture and recomputes the frame area's height. Choosing a thumbnail swaps the frame,
 * recomputes that height and posts DidSelectFrame. SAVE goes through snapshotVisibleArea, then
 * compose, then the album. The album's answer comes back on the main queue, where a weak pointer
 * to the screen decides whether finishSaving runs and whether the result screen opens.
 */
#include "editors/PictureFrameVC.h"

#include "album/CustomPhotoAlbum.h"
#include "common/AlertController.h"
#include "common/BarItems.h"
#include "common/NavigationBarButtons.h"
#include "editors/FrameCell.h"
#include "editors/ResultImageVC.h"
#include "effects/ImageAssets.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/ScrollView.h"

#include <cmath>

void PictureFrameVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // This runs before layout, so the height set here is provisional; viewDidLayoutSubviews
    // recomputes it once the scroll view is laid out.
    showFirstFrame();
    housestyle::setTitleView(*this, "Add Frame");
    navigationItem()->setLeftBarButtonItem(
        housestyle::makeBackItem("back", foundation::weakly(this, &PictureFrameVC::didClickBack)));
    navigationItem()->setRightBarButtonItem(
        housestyle::makeSaveItem(foundation::weakly(this, &PictureFrameVC::didClickDone)));
    if (auto image = editImageView.lock())
        image->setImage(imageSeleted);
    if (auto frame = frameImageView.lock())
        frame->setImage(effects::imageAsset(listFramesName.front()));
}

void PictureFrameVC::viewDidLayoutSubviews() {
    // The centre is known once laid out; a second pass settles the height on it.
    updateFrameAreaHeight();
    const auto scroll = scrollView.lock();
    const auto picture = editImageView.lock();
    if (!scroll || !picture)
        return;
    const auto area = scroll->bounds().size;
    // Refitting only on a new size keeps the user's zoom and pan across layout passes; refitting
    // on every pass would snap the picture back to zoom 1.
    if (area == m_fittedAreaSize)
        return;
    m_fittedAreaSize = area;
    // Zoom goes back to 1 first, so the frame and content size below are set in unzoomed points.
    scroll->setZoomScale(1);
    picture->setFrame(graphics::Rect{{0, 0}, area});
    scroll->setContentSize(area);
}

void PictureFrameVC::showFirstFrame() {
    if (auto frame = frameImageView.lock())
        frame->setImage(effects::imageAsset(listFramesName.front()));
    updateFrameAreaHeight();
}

void PictureFrameVC::updateFrameAreaHeight() {
    const auto frame = frameImageView.lock();
    const auto constraint = heightViewConstraint.lock();
    if (!frame || !frame->image() || !constraint)
        return;
    const auto size = frame->image()->size();
    const double scale = ui::Screen::main().scale();
    // This is the target height in device pixels. Example: a 600 x 800 frame, a view 375 points
    // wide and scale 3 give 800 / 600 x 375 x 3 = 1500.
    const double wanted = size.height / size.width * view()->frame().size.width * scale;
    // The photo and the frame over it share one rectangle. Its edges fall on whole
    // device pixels, so the frame's edge covers the photo's edge whole; an edge
    // across a pixel would let a sliver of the photo show through past the frame.
    // The area is centred, so its height keeps the parity of twice its centre.
    const auto scroll = scrollView.lock();
    const double twiceCentre = scroll ? std::round(2 * scroll->frame().midY() * scale) : 0;
    double pixels = std::round(wanted);
    // Both operands are whole numbers, so fmod is exact and a nonzero result means the parity is
    // wrong. Example with the centre at 300.5 points: twiceCentre is 1803, and 1803 - 1500 is odd.
    // The wanted height is not above 1500, so pixels becomes 1499, and the top edge falls on 901.5
    // - 749.5 = 152 pixels.
    if (std::fmod(twiceCentre - pixels, 2) != 0)
        pixels += wanted > pixels ? 1 : -1;
    constraint->setConstant(pixels / scale);
}

void PictureFrameVC::didClickBack() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

graphics::ImagePtr PictureFrameVC::snapshotVisibleArea() {
    const auto scroll = scrollView.lock();
    if (!scroll)
        return nullptr;
    view()->layoutIfNeeded();
    const auto visible = scroll->bounds();
    const graphics::ImageRendererFormat format{foundation::Device::mainScreen().scale, true};
    return graphics::ImageRenderer(visible.size, format)
        .image([&](graphics::GraphicsContext& context) {
            // The layer renders in content coordinates, so shifting by the content offset moves
            // the visible part to the image's origin.
            context.translate(-scroll->contentOffset().x, -scroll->contentOffset().y);
            scroll->layer().render(context);
        });
}

void PictureFrameVC::didClickDone() {
    // From here on, `imageSeleted` holds the snapshot, not the photo the screen opened with.
    imageSeleted = snapshotVisibleArea();
    const auto frame = frameImageView.lock();
    composeAndSave(frame ? frame->image() : nullptr);
}

void PictureFrameVC::finishSaving() {
    components::ProgressHUD::dismiss();
    common::enableNavigationBarButtons(*this);
}

graphics::ImagePtr PictureFrameVC::compose(const graphics::Image& picture,
                                           const graphics::Image& frame) {
    const auto [fw, fh] = frame.size();
    const auto [pw, ph] = picture.size();
    // The picture is scaled by fh / ph to the frame's height and centred. Example: a 300 x 400
    // frame and a 400 x 400 picture give a drawn width of 400 and x = -50, so 50 points are
    // clipped on each side.
    const double x = (fw - pw * (fh / ph)) * 0.5;
    // The renderer is not opaque, so any area the picture leaves uncovered stays transparent.
    return graphics::ImageRenderer({fw, fh}, {1, false})
        .image([&](graphics::GraphicsContext& context) {
            context.drawImage(picture, graphics::Rect::make(x, 0, fw - 2 * x, fh));
            context.drawImage(frame, graphics::Rect::make(0, 0, fw, fh));
        });
}

void PictureFrameVC::composeAndSave(const graphics::ImagePtr& frame) {
    // A missing picture, frame or bitmap ends the save silently, before the buttons are locked.
    if (!imageSeleted || !frame)
        return;
    auto composed = compose(*imageSeleted, *frame);
    if (!composed || !composed->bitmap())
        return;
    // Locked until the album answers: a second tap meanwhile would save a second
    // copy and open a second result screen.
    common::disableNavigationBarButtons(*this);
    components::ProgressHUD::show();
    const auto weakSelf = foundation::weakSelf(this);
    CustomPhotoAlbum::shared().save(composed, [weakSelf, composed](bool saved) {
        dispatch::mainQueue().async([weakSelf, composed, saved] {
            const auto self = weakSelf.lock();
            // The overlay is global, so it comes down even when the screen is gone.
            if (self)
                self->finishSaving();
            else
                components::ProgressHUD::dismiss();
            // The alert belongs to the run, not to this screen.
            if (!saved) {
                AlertController::showAlert("Save Failed", "Failed to save image!");
                return;
            }
            if (self)
                self->showResult(composed);
        });
    });
}

void PictureFrameVC::showResult(const graphics::ImagePtr& composed) {
    const auto board = storyboard();
    const auto navigation = navigationController();
    if (!board || !navigation)
        return;
    auto result = board->instantiate<ResultImageVC>("ResultImageVC");
    if (!result)
        return;
    // This is set before the push because the result screen reads it once, when its view loads.
    result->imageResult = composed;
    navigation->pushViewController(result, true);
}

int PictureFrameVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(listFramesName.size());
}

std::shared_ptr<ui::CollectionViewCell> PictureFrameVC::cellForItem(ui::CollectionView& strip,
                                                                    ui::IndexPath indexPath) {
    // Falls back to an unconfigured cell of the same identifier, so the strip still gets a cell.
    auto cell = strip.dequeueReusableCell<FrameCell>("FrameCell", indexPath);
    if (!cell)
        return strip.dequeueReusableCell("FrameCell", indexPath);
    cell->indexPath = indexPath;
    if (auto image = cell->frameImageView.lock())
        image->setImage(
            effects::imageAsset(listFramesName.at(static_cast<std::size_t>(indexPath.row()))));
    // `indexRowSelected` starts at row 0, so the first frame is marked before any tap.
    cell->setMarked(indexRowSelected == indexPath);
    return cell;
}

void PictureFrameVC::didSelectItem(ui::CollectionView& strip, ui::IndexPath indexPath) {
    indexRowSelected = indexPath;
    if (auto frame = frameImageView.lock())
        frame->setImage(
            effects::imageAsset(listFramesName.at(static_cast<std::size_t>(indexPath.row()))));
    // A frame with a different aspect ratio changes the area's height.
    updateFrameAreaHeight();
    strip.scrollToItem(indexPath, ui::CollectionViewScrollPosition::centeredHorizontally, true);
    foundation::NotificationCenter::defaultCenter().post(
        DidSelectFrame, std::make_shared<ui::IndexPath>(indexPath));
}

std::shared_ptr<ui::View> PictureFrameVC::viewForZooming(ui::ScrollView&) {
    // Only the picture zooms and pans; the visible area it leaves is what SAVE snapshots.
    return editImageView.lock();
}
