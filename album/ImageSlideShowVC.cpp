//===- album/ImageSlideShowVC.cpp - The single-image viewer ---------------===//
#include "album/ImageSlideShowVC.h"

#include "album/CustomPhotoAlbum.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"

#include <algorithm>

namespace {

double screenWidth() {
    return ui::Screen::main().bounds().width();
}

} // namespace

void ImageSlideShowVC::viewDidLoad() {
    ViewController::viewDidLoad();
    setupView();
    // "Delete" is hidden whenever no asset was handed over, as with the sketch camera.
    if (auto button = deleteButton.lock())
        button->setHidden(!asset);
}

void ImageSlideShowVC::setupView() {
    // If any outlet is gone, nothing is sized. The width is set even when there is no picture, but
    // the height stays 0.
    auto width = widthRootViewConstraint.lock();
    auto height = heightRootViewConstraint.lock();
    auto image = imageView.lock();
    if (!width || !height || !image)
        return;
    const double W = screenWidth();
    width->setConstant(W);
    if (!imageSelected)
        return;
    const graphics::Size size = imageSelected->size();
    // The height keeps the picture's aspect ratio at the screen width. A 1200 x 800 picture on a
    // 390-wide screen gives h = 800 / 1200 · 390 = 260. A zero-width picture gives 0, which avoids
    // dividing by zero.
    const double h = size.width > 0 ? size.height / size.width * W : 0;
    height->setConstant(h);
    // This is kept as the height at zoom 1, so each zoom can scale from it.
    heightRootView = h;
    image->setImage(imageSelected);
    image->setFrame(graphics::Rect::make(0, 0, W, h));
}

void ImageSlideShowVC::viewDidLayoutSubviews() {
    // The insets are recomputed after every layout, because the scroll view's bounds may have
    // changed.
    centreContent();
}

std::shared_ptr<ui::View> ImageSlideShowVC::viewForZooming(ui::ScrollView&) {
    return imageView.lock();
}

void ImageSlideShowVC::scrollViewDidZoom(ui::ScrollView& zoomed) {
    auto width = widthRootViewConstraint.lock();
    auto height = heightRootViewConstraint.lock();
    if (!width || !height)
        return;
    const double scale = zoomed.zoomScale();
    // Both constants scale from their zoom-1 values. At zoom 2 with W = 390 and h = 260, the
    // content becomes 780 x 520. Without a picture, only the width scales.
    if (heightRootView)
        height->setConstant(*heightRootView * scale);
    width->setConstant(screenWidth() * scale);
    // Layout runs first, so the new content size is in place before the insets are worked out.
    zoomed.layoutIfNeeded();
    centreContent();
}

void ImageSlideShowVC::centreContent() {
    auto scroll = scrollView.lock();
    auto width = widthRootViewConstraint.lock();
    auto height = heightRootViewConstraint.lock();
    if (!scroll || !width || !height)
        return;
    // The constants, not the root view's frame: the frame may not be laid out yet.
    const graphics::Size frame = scroll->bounds().size;
    const graphics::Size content{width->constant(), height->constant()};
    // Each inset is half of the free space, and never negative. For 390 x 844 bounds and 390 x 260
    // content, the top and bottom insets are 292 and the sides are 0.
    const double top = std::max(0.0, (frame.height - content.height) / 2);
    const double left = std::max(0.0, (frame.width - content.width) / 2);
    const graphics::EdgeInsets inset{top, left, top, left};
    // Returning when the insets are unchanged keeps the offset untouched on ordinary layout
    // passes.
    if (scroll->contentInset() == inset)
        return;
    scroll->setContentInset(inset);
    const graphics::Point lo = scroll->minimumContentOffset();
    const graphics::Point hi = scroll->maximumContentOffset();
    const graphics::Point offset = scroll->contentOffset();
    // After the insets change, the current offset is clamped into the new allowed range, so the
    // content cannot be left scrolled out of reach.
    scroll->setContentOffset({std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)});
}

void ImageSlideShowVC::didClickShare() {
    // Share sends the picture the image view currently shows, and does nothing when it shows none.
    auto image = imageView.lock();
    if (!image || !image->image())
        return;
    CustomPhotoAlbum::shared().shareImages({image->image()}, shared_from_this());
}

void ImageSlideShowVC::didClickClose() {
    const std::weak_ptr<ViewController> weak = weak_from_this();
    // Dismissal is deferred to the main queue. The weak capture means a controller already
    // released by then is not touched.
    dispatch::mainQueue().async([weak] {
        if (auto self = weak.lock())
            self->dismiss(true);
    });
}

void ImageSlideShowVC::didClickDelete() {
    if (!asset)
        return;
    const std::weak_ptr<ViewController> weak = weak_from_this();
    // The deletion's completion may arrive on another queue, so it hops to the main queue. Only a
    // successful delete closes the viewer; after a failure it stays open with no message.
    CustomPhotoAlbum::shared().deleteAsset(*asset, [weak](bool deleted) {
        dispatch::mainQueue().async([weak, deleted] {
            if (auto self = weak.lock(); self && deleted)
                self->dismiss(true);
        });
    });
}
