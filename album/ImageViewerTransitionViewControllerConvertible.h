//===- album/ImageViewerTransitionViewControllerConvertible.h - Views the zoom flies between -===//
//
// Adopted by the controller the zoom transition presents: the thumbnail the
// viewer was opened from (`transitionSourceView`, only while the viewer still
// shows the picture it opened on) and the image view of the page on screen
// (`transitionTargetView`). Either may be null.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>

namespace ui {
class ImageView;
}

class ImageViewerTransitionViewControllerConvertible {
public:
    virtual ~ImageViewerTransitionViewControllerConvertible() = default;
    virtual std::shared_ptr<ui::ImageView> transitionSourceView() const = 0;
    virtual std::shared_ptr<ui::ImageView> transitionTargetView() const = 0;
};
