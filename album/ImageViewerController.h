//===- album/ImageViewerController.h - One zoomable page of the paging viewer -===//
//
// A page shows one item in a zooming scroll view and keeps the picture centred
// at every zoom: the image view is tied to the scroll view's edges by four
// constraints whose constants are the centring insets, so the picture's zoomed
// size plus the insets is the content size.
//
// Zoom limits: the minimum is the scale at which the whole picture fits; every
// layout pass of the page resets the zoom to it. `maxZoomScale` is twice the
// scale at which the picture covers an area one point larger than the view,
// and the scroll view may go 10% past it.
//
// Gestures, all on the scroll view:
//  - a mostly vertical drag at minimum zoom moves the picture with the finger and
//    fades the viewer's background; released more than 60 points from the
//    middle it closes the viewer, else the picture springs back (0.237 s); a
//    drag the system cancels springs back too, whatever its distance;
//  - a two-finger tap zooms out by 1.5 (not below the minimum);
//  - a single tap (after a double tap has failed) shows or hides the viewer's bars;
//  - a double tap zooms to half of `maxZoomScale` around the tapped point, or
//    back to the minimum when zoomed.
// The bar and background steps only happen when the page's parent is an
// `ImageCarouselViewController`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "album/ImageItem.h"
#include "album/ImageLoader.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>
#include <optional>

namespace ui {
class ImageView;
class LayoutConstraint;
class PanGestureRecognizer;
} // namespace ui

class ImageCarouselViewController;

class ImageViewerController : public ui::ViewController,
                              public ui::ScrollViewDelegate,
                              public ui::GestureRecognizerDelegate {
public:
    // Released beyond this many points from the middle, a drag closes the viewer.
    static constexpr double dismissDistance = 60;
    static constexpr double springBackDuration = 0.237;
    static constexpr double barsToggleDuration = 0.235;

    ImageViewerController(int index, std::optional<ImageItem> imageItem,
                          std::shared_ptr<ImageLoader> imageLoader);

    const std::shared_ptr<ui::ImageView> imageView;
    const std::shared_ptr<ImageLoader> imageLoader;
    const int index;
    const std::optional<ImageItem> imageItem;

    std::shared_ptr<ui::ScrollView> scrollView() const { return m_scrollView; }
    double maxZoomScale() const { return m_maxZoomScale; }
    bool isAnimating() const { return m_isAnimating; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ScrollViewDelegate
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView&) override;

    // GestureRecognizerDelegate: asked by the page's pan only.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    // The gesture actions, public so that their effects can be driven directly.
    void didPan(ui::PanGestureRecognizer& pan);
    void didPinch();
    void didSingleTap();
    void didDoubleTap(ui::GestureRecognizer& tap);
    // Zooms in around (x, y) of the image view's own coordinates, or back out.
    void zoomInOrOut(graphics::Point location);

private:
    void centerImage(graphics::Size size);
    void updateZoomLimits(graphics::Size size);
    void installGestures();
    void springBack();
    // The paging viewer this page belongs to, or null.
    std::shared_ptr<ImageCarouselViewController> carousel() const;
    void setBarsAlpha(double alpha);
    void layOutNow();

    std::shared_ptr<ui::LayoutConstraint> m_top;
    std::shared_ptr<ui::LayoutConstraint> m_leading;
    std::shared_ptr<ui::LayoutConstraint> m_trailing;
    std::shared_ptr<ui::LayoutConstraint> m_bottom;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    graphics::Point m_lastLocation;
    bool m_isAnimating = false;
    double m_maxZoomScale = 1.0;
    // Set while this page's own layout hook runs: zooming inside it lays the tree
    // out again, which must not re-enter the hook.
    bool m_inLayoutHook = false;
};
