//===- platform/ui/views/ScrollView.cpp - Scrolling, paging and zooming content -===//
#include "platform/ui/views/ScrollView.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/layout/LayoutGuide.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A flick faster than this (points per second) turns the page even when the
// finger lifted short of halfway.
constexpr double pageFlickVelocity = 300;

// Lets the scroll view's own pan and pinch recognize together, in either argument order; any other
// pair gets false. It holds both weakly, so it does not keep them alive; once they are gone, the
// locks give null and no pair matches.
class ScrollGestureRules : public GestureRecognizerDelegate {
public:
    ScrollGestureRules(std::weak_ptr<GestureRecognizer> pan, std::weak_ptr<GestureRecognizer> pinch)
        : m_pan(std::move(pan)), m_pinch(std::move(pinch)) {}
    bool shouldRecognizeSimultaneously(GestureRecognizer& a, GestureRecognizer& b) override {
        auto pan = m_pan.lock();
        auto pinch = m_pinch.lock();
        return (&a == pan.get() && &b == pinch.get()) || (&a == pinch.get() && &b == pan.get());
    }

private:
    std::weak_ptr<GestureRecognizer> m_pan;
    std::weak_ptr<GestureRecognizer> m_pinch;
};

} // namespace

ScrollView::ScrollView(Rect frame)
    : View(frame), m_pan(std::make_shared<PanGestureRecognizer>()),
      m_pinch(std::make_shared<PinchGestureRecognizer>()),
      m_gestureRules(std::make_shared<ScrollGestureRules>(m_pan, m_pinch)) {
    setClipsToBounds(true);
    m_pan->setDelegate(m_gestureRules);
    m_pinch->setDelegate(m_gestureRules);
}

ScrollView::~ScrollView() = default;

void ScrollView::installGestures() {
    // Having a view means the recognizers were already added, so later calls do nothing; this lets
    // the window move and both accessors call it freely.
    if (m_pan->view())
        return;
    // The targets hold the scroll view weakly, so the recognizers it owns do not keep it alive,
    // and an action after it is gone does nothing.
    const auto weak = foundation::weakSelf(this);
    m_pan->addTarget(weak, [weak](GestureRecognizer& r) {
        if (auto scrollView = weak.lock())
            scrollView->handlePan(static_cast<PanGestureRecognizer&>(r));
    });
    m_pinch->addTarget(weak, [weak](GestureRecognizer& r) {
        if (auto scrollView = weak.lock())
            scrollView->handlePinch(static_cast<PinchGestureRecognizer&>(r));
    });
    addGestureRecognizer(m_pan);
    addGestureRecognizer(m_pinch);
}

void ScrollView::didMoveToWindow() {
    View::didMoveToWindow();
    // Gestures are installed on the first move into a window, or earlier if an accessor asks for a
    // recognizer.
    if (window())
        installGestures();
}

const std::shared_ptr<PanGestureRecognizer>& ScrollView::panGestureRecognizer() {
    // Installing here means a caller configuring the recognizer gets one already attached to this
    // view.
    installGestures();
    return m_pan;
}

const std::shared_ptr<PinchGestureRecognizer>& ScrollView::pinchGestureRecognizer() {
    installGestures();
    return m_pinch;
}

const std::shared_ptr<LayoutGuide>& ScrollView::contentLayoutGuide() {
    // Each guide is created on first request and the same one is returned afterwards.
    if (!m_contentGuide)
        m_contentGuide = std::make_shared<LayoutGuide>(*this, LayoutGuide::Kind::content);
    return m_contentGuide;
}

const std::shared_ptr<LayoutGuide>& ScrollView::frameLayoutGuide() {
    if (!m_frameGuide)
        m_frameGuide = std::make_shared<LayoutGuide>(*this, LayoutGuide::Kind::frame);
    return m_frameGuide;
}

// --- Scrolling ---

EdgeInsets ScrollView::adjustedContentInset() const {
    // With never, only the view's own inset counts. With always or automatic, every safe-area edge
    // is added. With scrollableAxes, top and bottom are added only when vertical scrolling is
    // possible, and left and right likewise. For example, with inset top 10 and safe top 20:
    // automatic gives 30, while scrollableAxes with content 500 tall in bounds 800 and no vertical
    // bounce gives 10.
    EdgeInsets result = m_contentInset;
    if (m_adjustment == ContentInsetAdjustmentBehavior::never)
        return result;
    const EdgeInsets safe = safeAreaInsets();
    const bool scrollsVertically =
        m_contentSize.height > bounds().height() || m_alwaysBounceVertical;
    const bool scrollsHorizontally =
        m_contentSize.width > bounds().width() || m_alwaysBounceHorizontal;
    const bool always = m_adjustment == ContentInsetAdjustmentBehavior::always ||
                        m_adjustment == ContentInsetAdjustmentBehavior::automatic;
    if (always || scrollsVertically) {
        result.top += safe.top;
        result.bottom += safe.bottom;
    }
    if (always || scrollsHorizontally) {
        result.left += safe.left;
        result.right += safe.right;
    }
    return result;
}

Point ScrollView::minimumContentOffset() const {
    const EdgeInsets inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

Point ScrollView::maximumContentOffset() const {
    const EdgeInsets inset = adjustedContentInset();
    const Point minimum = minimumContentOffset();
    // The maximum never drops below the minimum, so content smaller than the bounds cannot scroll.
    // For example, content width 300 in bounds 320 with no insets gives max(0, -20) = 0.
    return {std::max(minimum.x, m_contentSize.width + inset.right - bounds().width()),
            std::max(minimum.y, m_contentSize.height + inset.bottom - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
    const Point lo = minimumContentOffset();
    const Point hi = maximumContentOffset();
    // Because the maximum is never below the minimum, std::clamp always gets lo <= hi.
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // The animated path neither clamps nor skips an unchanged offset. It ends with
    // scrollViewDidEndScrollingAnimation.
    if (animated) {
        animateContentOffset(offset, {}, &ScrollViewDelegate::scrollViewDidEndScrollingAnimation);
        return;
    }
    // An unchanged offset returns without telling the delegate it scrolled.
    if (offset == contentOffset())
        return;
    moveBoundsOrigin(offset);
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

// The content offset is the bounds origin, so moving the origin while keeping the size scrolls the
// content.
void ScrollView::moveBoundsOrigin(Point offset) {
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
}

void ScrollView::animateContentOffset(Point offset, AnimationOptions options,
                                      void (ScrollViewDelegate::*didEnd)(ScrollView&)) {
    const auto weak = foundation::weakSelf(this);
    // The change block captures this directly and runs within animate. The completion can run
    // later, so it locks a weak pointer and does nothing if the view is gone.
    animate(
        animationDuration, 0, options, [this, offset] { moveBoundsOrigin(offset); },
        [weak, didEnd](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto d = self->delegate())
                ((*d).*didEnd)(*self);
        });
    // The delegate hears of the scroll once, when the animation is set up, not per frame.
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentSize(Size size) {
    m_contentSize = size;
}

void ScrollView::setContentInset(EdgeInsets inset) {
    m_contentInset = inset;
}

void ScrollView::setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior) {
    m_adjustment = behavior;
}

bool ScrollView::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    if (&recognizer == m_pan.get()) {
        if (!m_scrollEnabled)
            return false;
        const Point lo = minimumContentOffset();
        const Point hi = maximumContentOffset();
        const Point t = m_pan->translation(this);
        // The larger component of the translation picks the axis, and a tie (including no
        // movement) counts as horizontal. The pan then begins only if that axis has room to scroll
        // or always bounces; for example, t = (3, 10) checks the vertical range.
        const bool horizontal = std::abs(t.x) >= std::abs(t.y);
        if (horizontal)
            return hi.x > lo.x || m_alwaysBounceHorizontal;
        return hi.y > lo.y || m_alwaysBounceVertical;
    }
    if (&recognizer == m_pinch.get()) {
        auto d = delegate();
        // const_cast is needed because the delegate's viewForZooming takes a non-const ScrollView.
        return d && d->viewForZooming(const_cast<ScrollView&>(*this)) &&
               m_maximumZoomScale > m_minimumZoomScale;
    }
    // Recognizers other than its own pan and pinch are left to View.
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    switch (pan.state()) {
    case GestureState::began:
        m_dragging = true;
        // The start offset is recorded and control falls through, so the first translation is
        // applied at once.
        m_panStartOffset = contentOffset();
        if (auto d = delegate())
            d->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    case GestureState::changed: {
        const Point t = pan.translation(this);
        // The offset is the start minus the translation: a finger moved 50 right moves the offset
        // 50 left. The result is clamped into the scroll range.
        setContentOffset(clamped({m_panStartOffset.x - t.x, m_panStartOffset.y - t.y}));
        break;
    }
    case GestureState::ended:
    // A cancelled pan is handled like an ended one. willDecelerate is reported as the paging flag,
    // since only paging animates after the finger lifts.
    case GestureState::cancelled:
        m_dragging = false;
        if (auto d = delegate())
            d->scrollViewDidEndDragging(*this, m_pagingEnabled);
        if (m_pagingEnabled)
            scrollToPage(pan.velocity(this));
        break;
    default:
        break;
    }
}

// Each axis pages by the bounds size. It picks the page nearest the current offset, unless a flick
// faster than pageFlickVelocity moves one page from the page the drag started on. Width 320, start
// 0: offset 100 at rest rounds to page 0, offset 200 to page 1 (320), and offset 100 with velocity
// -500 goes to page 1.
void ScrollView::scrollToPage(Point velocity) {
    const Size page = bounds().size;
    auto target = [](double offset, double start, double pageLength, double speed) {
        // A zero page length leaves that axis where it is.
        if (pageLength <= 0)
            return offset;
        const double startPage = std::round(start / pageLength);
        double chosen = std::round(offset / pageLength);
        // Negative velocity is the finger moving left or up, which increases the offset, so it
        // goes to the next page.
        if (speed < -pageFlickVelocity)
            chosen = startPage + 1;
        else if (speed > pageFlickVelocity)
            chosen = startPage - 1;
        return chosen * pageLength;
    };
    const Point offset = contentOffset();
    const Point destination =
        clamped({target(offset.x, m_panStartOffset.x, page.width, velocity.x),
                 target(offset.y, m_panStartOffset.y, page.height, velocity.y)});
    animateContentOffset(destination, {AnimationCurve::easeOut},
                         &ScrollViewDelegate::scrollViewDidEndDecelerating);
}

// --- Zooming ---

std::shared_ptr<View> ScrollView::zoomingView() {
    auto d = delegate();
    return d ? d->viewForZooming(*this) : nullptr;
}

// The delegate's zoomed view is laid out at the zoom scale; every other subview, and every subview
// when there is no delegate, at 1.
double ScrollView::layoutScaleFor(const View& subview) const {
    auto d = delegate();
    if (!d)
        return 1;
    auto zoomed = d->viewForZooming(const_cast<ScrollView&>(*this));
    return zoomed.get() == &subview ? m_zoomScale : 1;
}

void ScrollView::applyZoom(double scale) {
    // The scale is stored even when there is no view to zoom.
    m_zoomScale = scale;
    auto view = zoomingView();
    if (!view)
        return;
    view->setTransform(AffineTransform::scale(scale, scale));
    // A frame-placed view is centred at half its scaled size, which puts its frame at the content
    // origin, and the content size follows. For example, bounds 200x100 at scale 2 gives centre
    // (200, 100) and content 400x200.
    if (view->translatesAutoresizingMaskIntoConstraints()) {
        const Size size{view->bounds().width() * scale, view->bounds().height() * scale};
        view->setCenter({size.width / 2, size.height / 2});
        setContentSize(size);
    } else {
        // A constrained view is laid out at once, so the content size is current before callers
        // clamp the offset.
        setNeedsLayout();
        layoutIfNeeded();
    }
}

double ScrollView::clampedZoom(double scale) const {
    // The upper limit is max(minimum, maximum), so std::clamp gets lo <= hi and a minimum above
    // the maximum wins: with minimum 2 and maximum 1, every scale becomes 2.
    return std::clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
}

void ScrollView::setZoomScale(double scale, bool animated) {
    const double target = clampedZoom(scale);
    zoom(
        [this, target] {
            applyZoom(target);
            // The offset range changes with the content size, so the old offset is clamped again
            // after zooming.
            setContentOffset(clamped(contentOffset()));
        },
        animated);
}

void ScrollView::zoomToRect(Rect rect, bool animated) {
    auto view = zoomingView();
    // With no zooming view, or an empty or negative rect, nothing changes and the delegate is not
    // told.
    if (!view || rect.width() <= 0 || rect.height() <= 0)
        return;
    const double scale =
        clampedZoom(std::min(bounds().width() / rect.width(), bounds().height() / rect.height()));
    zoom(
        [this, view, rect, scale] {
            applyZoom(scale);
            // The rect is converted only after the zoom, so it is measured in the scaled content.
            const Rect target = view->convert(rect, this);
            // The scroll view's bounds coordinates are content coordinates.
            const Point offset{target.midX() - bounds().width() / 2,
                               target.midY() - bounds().height() / 2};
            setContentOffset(clamped(offset));
        },
        animated);
}

void ScrollView::zoom(const std::function<void()>& change, bool animated) {
    // The delegate is told once, after the change has run or been handed to the animation.
    if (animated)
        animate(animationDuration, change);
    else
        change();
    if (auto d = delegate())
        d->scrollViewDidZoom(*this);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
    // Without a zooming view, pinches are ignored, including the end state.
    auto view = zoomingView();
    if (!view)
        return;
    switch (pinch.state()) {
    case GestureState::began:
        m_zooming = true;
        // The gesture's scale is relative to its start, so the starting zoom is saved and the
        // first change is applied at once by falling through.
        m_pinchStartScale = m_zoomScale;
        [[fallthrough]];
    case GestureState::changed: {
        // Keep the content point under the fingers where it is on screen.
        const Point focus = pinch.location(view.get());
        const Point before = view->convert(focus, this);
        applyZoom(clampedZoom(m_pinchStartScale * pinch.scale()));
        const Point after = view->convert(focus, this);
        setContentOffset(clamped(
            {contentOffset().x + after.x - before.x, contentOffset().y + after.y - before.y}));
        if (auto d = delegate())
            d->scrollViewDidZoom(*this);
        break;
    }
    case GestureState::ended:
    case GestureState::cancelled:
        // Nothing snaps back on release, because every applied scale was already clamped.
        m_zooming = false;
        break;
    default:
        break;
    }
}

} // namespace ui
