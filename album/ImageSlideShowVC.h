//===- album/ImageSlideShowVC.h - The single-image viewer -----------------===//
//
// Shows one picture (`imageSelected`, set by the presenter) full width in a
// zooming scroll view, with Close and Share. The scroll view zooms the image
// view; the root view that holds it is sized by two constraints, W x h/w·W at
// zoom 1 (W the main screen's width, w x h the picture's size) and times the
// zoom after every zoom change, so the content keeps the picture's shape at
// every scale. A picture shorter than the screen sits in its middle.
//
// Share hands the shown picture to the share sheet; Close dismisses the viewer
// on the next turn of the main queue. Delete removes `asset` from the library
// and closes the viewer; the sketch camera never hands an asset, so there the
// control is hidden and does nothing.
//
// Built by the storyboard scene "ImageSlideShowVC" (album/AlbumScenes.h).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>
#include <optional>

namespace ui {
class Button;
class ImageView;
class LayoutConstraint;
class View;
} // namespace ui

class ImageSlideShowVC : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    // The scene's zoom limits.
    static constexpr double minimumZoomScale = 1;
    static constexpr double maximumZoomScale = 4;

    // Outlets, connected by the scene.
    std::weak_ptr<ui::ImageView> imageView;
    std::weak_ptr<ui::ScrollView> scrollView;
    std::weak_ptr<ui::View> rootView;
    std::weak_ptr<ui::LayoutConstraint> heightRootViewConstraint;
    std::weak_ptr<ui::LayoutConstraint> widthRootViewConstraint;
    std::weak_ptr<ui::Button> deleteButton;

    graphics::ImagePtr imageSelected;
    std::optional<photos::Asset> asset;
    std::optional<double> heightRootView;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;

    void didClickShare();
    void didClickClose();
    void didClickDelete();

private:
    void setupView();
    // Keeps a root view shorter than the screen in its middle.
    void centreContent();
};
