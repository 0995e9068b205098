//===- album/ImageViewerController.cpp - One zoomable page of the paging viewer -===//
#include "album/ImageViewerController.h"

#include "album/ImageCarouselViewController.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/StackView.h"

#include <algorithm>
#include <cmath>

// The image view exists from construction, before loadView puts it inside the scroll view; the
// loader and item given here are never replaced.
ImageViewerController::ImageViewerController(int index, std::optional<ImageItem> imageItem,
                                             std::shared_ptr<ImageLoader> imageLoader)
    : imageView(std::make_shared<ui::ImageView>()), imageLoader(std::move(imageLoader)),
      index(index), imageItem(std::move(imageItem)) {
}

void ImageViewerController::loadView() {
    auto root = std::make_shared<ui::View>();
    // The root has no background colour, so whatever lies behind the page shows through wherever
    // the picture does not cover it.
    root->setBackgroundColor(std::nullopt);
    setView(root);

    m_scrollView = std::make_shared<ui::ScrollView>();
    // The page is the scroll view's delegate: viewForZooming makes the image view the zoomed view,
    // and scrollViewDidZoom re-centres it after every zoom change.
    m_scrollView->setDelegate(foundation::strongSelf(this));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    // With automatic inset adjustment off, the centring constants set by centerImage are the only
    // space around the picture.
    m_scrollView->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    root->addSubview(m_scrollView);
    ui::pinToSuperview(*m_scrollView, 0, 0, 0, 0);
    m_scrollView->setBackgroundColor(std::nullopt);

    m_scrollView->addSubview(imageView);
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    m_top = imageView->topAnchor().constraintEqualTo(m_scrollView->topAnchor());
    m_leading = imageView->leadingAnchor().constraintEqualTo(m_scrollView->leadingAnchor());
    // Trailing and bottom name the scroll view first, so a positive constant on each of the four
    // constraints means space on the outer side; centerImage can then give opposite sides the same
    // value.
    m_trailing = m_scrollView->trailingAnchor().constraintEqualTo(imageView->trailingAnchor());
    m_bottom = m_scrollView->bottomAnchor().constraintEqualTo(imageView->bottomAnchor());
    ui::LayoutConstraint::activate({m_top, m_leading, m_trailing, m_bottom});
}

void ImageViewerController::viewDidLoad() {
    // A ready picture is set at once and laid out, so the image view's frame matches the picture
    // before the first centring pass.
    if (imageItem && imageItem->kind() == ImageItem::Kind::image) {
        imageView->setImage(imageItem->picture());
        imageView->layoutIfNeeded();
    } else if (imageItem && imageItem->address() && imageLoader) {
        const auto weak = foundation::weakSelf(this);
        imageLoader->loadImage(*imageItem->address(), imageItem->placeholder(), imageView,
                               [weak](graphics::ImagePtr) {
                                   // The picture the loader passes is ignored: the image view
                                   // already holds it, and only the centring and zoom limits must
                                   // follow its new size, on the main queue and only while the
                                   // page still exists.
                                   dispatch::mainQueue().async([weak] {
                                       auto self = weak.lock();
                                       if (!self)
                                           return;
                                       const graphics::Size size = self->view()->bounds().size;
                                       self->centerImage(size);
                                       self->updateZoomLimits(size);
                                   });
                               });
    }
    installGestures();
}

void ImageViewerController::viewWillLayoutSubviews() {
    // Re-entry guard: centerImage and setZoomScale can lay the tree out again, which would call
    // this hook inside itself.
    if (m_inLayoutHook)
        return;
    m_inLayoutHook = true;
    const graphics::Size size = view()->bounds().size;
    centerImage(size);
    updateZoomLimits(size);
    m_inLayoutHook = false;
}

void ImageViewerController::viewDidAppear(bool) {
    // The bars show while this page is on screen and are hidden again when it leaves.
    setBarsAlpha(1);
}

void ImageViewerController::viewDidDisappear(bool) {
    setBarsAlpha(0);
}

std::shared_ptr<ui::View> ImageViewerController::viewForZooming(ui::ScrollView&) {
    return imageView;
}

void ImageViewerController::scrollViewDidZoom(ui::ScrollView&) {
    centerImage(view()->bounds().size);
}

void ImageViewerController::layOutNow() {
    // Inside the page's own layout hook the pass that follows applies the constants.
    if (!m_inLayoutHook)
        view()->layoutIfNeeded();
}

void ImageViewerController::centerImage(graphics::Size size) {
    // Before loadView the constraints do not exist, so there is nothing to centre.
    if (!m_top)
        return;
    const graphics::Rect frame = imageView->frame();
    // Example: a 400×800 view and a 400×300 frame give a vertical inset of 250 and a horizontal
    // inset of 0; a frame larger than the view gives 0, never a negative inset.
    const double vertical = std::max(0.0, (size.height - frame.height()) / 2);
    m_top->setConstant(vertical);
    m_bottom->setConstant(vertical);
    const double horizontal = std::max(0.0, (size.width - frame.width()) / 2);
    m_leading->setConstant(horizontal);
    m_trailing->setConstant(horizontal);
    layOutNow();
}

void ImageViewerController::updateZoomLimits(graphics::Size size) {
    const graphics::Size picture = imageView->bounds().size;
    // A picture of zero width or height would divide by zero, so the limits are left as they were.
    if (picture.width == 0 || picture.height == 0 || !m_scrollView)
        return;
    // Example: a 400×800 view and a 1000×500 picture give minimum min(0.4, 1.6) = 0.4; the maximum
    // is max(802/1000, 1602/500) = 3.204, and the scroll view allows 3.5244.
    const double minimum = std::min(size.width / picture.width, size.height / picture.height);
    m_scrollView->setMinimumZoomScale(minimum);
    m_scrollView->setZoomScale(minimum);
    m_maxZoomScale =
        std::max(2 * (size.width + 1) / picture.width, 2 * (size.height + 1) / picture.height);
    m_scrollView->setMaximumZoomScale(m_maxZoomScale * 1.1);
}

void ImageViewerController::installGestures() {
    const auto weakSelf = foundation::weakSelf(this);
    // Each action captures only this weak pointer, so the recognisers never keep a closed page
    // alive.
    auto self = [weakSelf] {
        return weakSelf.lock();
    };

    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(weakSelf, [self](ui::GestureRecognizer& r) {
        if (auto page = self())
            page->didPan(static_cast<ui::PanGestureRecognizer&>(r));
    });
    // Touches keep reaching the scroll view's content while the pan tracks them.
    pan->setCancelsTouchesInView(false);
    // As the pan's delegate, gestureRecognizerShouldBegin decides whether each drag starts.
    pan->setDelegate(foundation::strongSelf(this));
    m_scrollView->addGestureRecognizer(pan);

    auto twoFingerTap = std::make_shared<ui::TapGestureRecognizer>();
    twoFingerTap->setNumberOfTapsRequired(1);
    twoFingerTap->setNumberOfTouchesRequired(2);
    twoFingerTap->addTarget(weakSelf, [self](ui::GestureRecognizer&) {
        if (auto page = self())
            page->didPinch();
    });
    m_scrollView->addGestureRecognizer(twoFingerTap);

    auto singleTap = std::make_shared<ui::TapGestureRecognizer>();
    singleTap->setNumberOfTapsRequired(1);
    singleTap->setNumberOfTouchesRequired(1);
    singleTap->addTarget(weakSelf, [self](ui::GestureRecognizer&) {
        if (auto page = self())
            page->didSingleTap();
    });
    m_scrollView->addGestureRecognizer(singleTap);

    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->setNumberOfTouchesRequired(1);
    doubleTap->addTarget(weakSelf, [self](ui::GestureRecognizer& r) {
        if (auto page = self())
            page->didDoubleTap(r);
    });
    m_scrollView->addGestureRecognizer(doubleTap);

    // Without this, the first tap of every double tap would also toggle the bars.
    singleTap->requireToFail(doubleTap);
}

bool ImageViewerController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // A zoomed page never starts the drag, and any recogniser other than a pan is refused.
    if (!m_scrollView || m_scrollView->zoomScale() != m_scrollView->minimumZoomScale())
        return false;
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return false;
    const graphics::Point velocity = pan->velocity(m_scrollView.get());
    // Example: a velocity of (30, −200) starts the drag; (200, 30) does not, and the horizontal
    // drag is left to other recognisers.
    return std::abs(velocity.y) > std::abs(velocity.x);
}

void ImageViewerController::didPan(ui::PanGestureRecognizer& pan) {
    // A drag is ignored while the spring-back runs or while zoomed in.
    if (m_isAnimating || m_scrollView->zoomScale() != m_scrollView->minimumZoomScale())
        return;
    const auto& root = view();
    if (pan.state() == ui::GestureState::began)
        m_lastLocation = imageView->center();
    // A drag the system takes away (a call, a sheet, the window losing the
    // pointer) was never released by the person: it closes nothing.
    if (pan.state() == ui::GestureState::cancelled || pan.state() == ui::GestureState::failed) {
        springBack();
        return;
    }
    const graphics::Point translation = pan.translation(root.get());
    imageView->setCenter({m_lastLocation.x + translation.x, m_lastLocation.y + translation.y});
    const double middle = root->center().y;
    // Example: the middle at 400 and the picture centre at 500 give dy = −100 and a background
    // alpha of 1 − 0.25 = 0.75.
    const double dy = middle - imageView->center().y;
    if (auto viewer = carousel())
        viewer->backgroundView()->setAlpha(1 - std::abs(dy / middle));
    if (pan.state() == ui::GestureState::ended) {
        if (std::abs(dy) > dismissDistance)
            dismiss(true);
        else
            springBack();
    }
}

void ImageViewerController::springBack() {
    // The flag blocks didPan until the animation ends; the completion clears it only if the page
    // still exists.
    m_isAnimating = true;
    const auto weak = foundation::weakSelf(this);
    ui::animate(
        springBackDuration,
        [this] {
            imageView->setCenter(view()->center());
            if (auto viewer = carousel())
                viewer->backgroundView()->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->m_isAnimating = false;
        });
}

void ImageViewerController::didPinch() {
    // Example: a zoom of 3 goes to 2; with minimum 0.4 and zoom 0.5 the division gives 0.333, so
    // the zoom stops at 0.4.
    m_scrollView->setZoomScale(
        std::max(m_scrollView->minimumZoomScale(), m_scrollView->zoomScale() / 1.5), true);
}

void ImageViewerController::didSingleTap() {
    auto viewer = carousel();
    // The alpha is read once, before the animation. Above 0.5 the bars fade out, otherwise they
    // fade in. Without a carousel the value is 0, and setBarsAlpha then does nothing.
    const double current = viewer ? viewer->navBar()->alpha() : 0;
    ui::animate(barsToggleDuration, [&] { setBarsAlpha(current > 0.5 ? 0 : 1); });
}

void ImageViewerController::didDoubleTap(ui::GestureRecognizer& tap) {
    zoomInOrOut(tap.location(imageView.get()));
}

void ImageViewerController::zoomInOrOut(graphics::Point location) {
    // Example: minimum 0.4 and maxZoomScale 3.204 give a zoom of 1.602. A 400×800 scroll view then
    // zooms to a 249.7×499.4 rect centred on the tapped point.
    const double scale = m_scrollView->zoomScale() != m_scrollView->minimumZoomScale()
                             ? m_scrollView->minimumZoomScale()
                             : m_maxZoomScale * 0.5;
    const graphics::Size bounds = m_scrollView->bounds().size;
    const double width = bounds.width / scale;
    const double height = bounds.height / scale;
    m_scrollView->zoomToRect(
        graphics::Rect::make(location.x - width * 0.5, location.y - height * 0.5, width, height),
        true);
}

std::shared_ptr<ImageCarouselViewController> ImageViewerController::carousel() const {
    // Null when the parent is not a carousel; every bar and background step checks for that.
    return std::dynamic_pointer_cast<ImageCarouselViewController>(parent());
}

void ImageViewerController::setBarsAlpha(double alpha) {
    if (auto viewer = carousel()) {
        viewer->navBar()->setAlpha(alpha);
        viewer->bottomBar()->setAlpha(alpha);
    }
}
