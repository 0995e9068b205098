//===- editors/PictureFrameVC.h - Laying a frame over the edited picture ---===//
//
// The scene "PictureFrameVC". The opener sets `imageSeleted` and pushes it.
// The picture sits in a zoomable scroll view (the frame area) with the chosen
// frame on top; the strip below offers the twelve frames "frame1" ...
// "frame12" as 70 x 70 thumbnails. Choosing one shows it, makes the frame
// area as tall as the view's width times the frame's height over its width,
// centres the thumbnail and posts "DidSelectFrame" so the cells re-mark.
//
// SAVE snapshots the visible area of the scroll view (opaque, main screen
// scale) into `imageSeleted`, then `composeAndSave`: the snapshot keeps its
// aspect ratio, fills the frame's height and is centred across it (clipped
// when wider, transparent bands when narrower), the frame is drawn over it,
// and the result, exactly the frame's point size in pixels, goes to the
// album. Until the album answers, the progress overlay is up and SAVE and Back
// are disabled. Success opens "ResultImageVC" with it; failure shows "Save
// Failed".
// Back pops without an interstitial.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "editors/ThumbnailStripDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class LayoutConstraint;
class ScrollView;
} // namespace ui

class PictureFrameVC : public ui::ViewController,
                       public ui::CollectionViewDataSource,
                       public ThumbnailStripDelegate {
public:
    std::weak_ptr<ui::CollectionView> collectionView;
    std::weak_ptr<ui::ImageView> editImageView;
    std::weak_ptr<ui::ScrollView> scrollView;
    std::weak_ptr<ui::ImageView> frameImageView;
    std::weak_ptr<ui::LayoutConstraint> heightViewConstraint;
    graphics::ImagePtr imageSeleted;
    ui::IndexPath indexRowSelected{0, 0};
    const std::vector<std::string> listFramesName = {"frame1", "frame2",  "frame3",  "frame4",
                                                     "frame5", "frame6",  "frame7",  "frame8",
                                                     "frame9", "frame10", "frame11", "frame12"};

    void viewDidLoad() override;
    // Fits the picture to the frame area whenever the area's size changes.
    void viewDidLayoutSubviews() override;

    void didClickBack();
    void didClickDone();
    void showFirstFrame();
    // The frame area's height from the frame on display.
    void updateFrameAreaHeight();
    // The visible area of the scroll view as a picture.
    graphics::ImagePtr snapshotVisibleArea();
    // The picture `imageSeleted` under `frame`, at the frame's point size in pixels.
    static graphics::ImagePtr compose(const graphics::Image& picture, const graphics::Image& frame);
    void composeAndSave(const graphics::ImagePtr& frame);

    // CollectionViewDataSource
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&,
                                                        ui::IndexPath indexPath) override;
    // CollectionViewDelegate
    void didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;

private:
    graphics::Size m_fittedAreaSize;
    // Takes the overlay down and enables the navigation buttons again.
    void finishSaving();
    // Opens the result screen with the saved composition.
    void showResult(const graphics::ImagePtr& composed);
};
