//===- platform/ui/views/ScrollView.h - Scrolling, paging and zooming content -===//
//
// A scroll view shows part of a larger content area: `contentOffset` (its bounds
// origin) is the content point at its top left, `contentSize` the area's size.
// Its own pan recognizer scrolls (clamped to the content, pages when paging is
// on); its pinch recognizer zooms the delegate's view for zooming between the
// minimum and maximum zoom scales.
//
// Zooming sets the zoomed view's transform to the zoom scale. A zoomed view
// placed by frame sits at the content's origin and the content size follows
// it; a zoomed view placed by constraints against the scroll view's edges
// (which, from inside, are the content's edges) gets its size times the zoom
// from the layout engine, which also sets the content size.
//
// Model values change at once, also when animated (the renderer shows the
// movement); the delegate hears of every change as it is made.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/animation/Animation.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/View.h"

#include <functional>

namespace ui {

class LayoutGuide;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    // After a paging scroll settles on a page.
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // The view zooming scales; without one the scroll view does not zoom.
    virtual std::shared_ptr<View> viewForZooming(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
};

enum class ContentInsetAdjustmentBehavior { automatic, scrollableAxes, never, always };

class ScrollView : public View {
public:
    static constexpr double animationDuration = 0.3;

    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(EdgeInsets inset);
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return m_adjustment; }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior);
    // The content inset plus the safe-area insets the adjustment behaviour adds.
    EdgeInsets adjustedContentInset() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    // Indicators are never drawn; the flags are kept for the screens that set them.
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool isDragging() const { return m_dragging; }
    bool isZooming() const { return m_zooming; }

    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double scale) { m_minimumZoomScale = scale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale) { m_maximumZoomScale = scale; }
    double zoomScale() const { return m_zoomScale; }
    // Clamped to the minimum and maximum (a minimum above the maximum wins); tells
    // the delegate it zoomed.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that `rect` (in the zoomed view's coordinates) fills the scroll view as
    // far as the zoom limits allow, centred on it.
    void zoomToRect(Rect rect, bool animated);

    // The range contentOffset moves in: from -inset to content + inset - bounds.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer();
    const std::shared_ptr<PinchGestureRecognizer>& pinchGestureRecognizer();
    const std::shared_ptr<LayoutGuide>& contentLayoutGuide();
    const std::shared_ptr<LayoutGuide>& frameLayoutGuide();

    // Its pan begins only when there is somewhere to scroll, its pinch only when the
    // delegate has a view for zooming and the limits leave room.
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;

protected:
    double layoutScaleFor(const View& subview) const override;
    std::optional<Size> constrainedContentSize() const override { return m_contentSize; }
    void setConstrainedContentSize(Size size) override { setContentSize(size); }
    void didMoveToWindow() override;

private:
    void installGestures();
    void handlePan(PanGestureRecognizer& pan);
    void handlePinch(PinchGestureRecognizer& pinch);
    std::shared_ptr<View> zoomingView();
    Point clamped(Point offset) const;
    double clampedZoom(double scale) const;
    void applyZoom(double scale);
    // Runs a zoom `change` (animated or at once) and tells the delegate.
    void zoom(const std::function<void()>& change, bool animated);
    void scrollToPage(Point velocity);
    void moveBoundsOrigin(Point offset);
    // Moves the content smoothly, telling the delegate `didEnd` once there.
    void animateContentOffset(Point offset, AnimationOptions options,
                              void (ScrollViewDelegate::*didEnd)(ScrollView&));

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    ContentInsetAdjustmentBehavior m_adjustment = ContentInsetAdjustmentBehavior::automatic;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_dragging = false;
    bool m_zooming = false;
    double m_minimumZoomScale = 1;
    double m_maximumZoomScale = 1;
    double m_zoomScale = 1;
    Point m_panStartOffset;
    double m_pinchStartScale = 1;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<PinchGestureRecognizer> m_pinch;
    // Lets its pan and pinch work together.
    std::shared_ptr<GestureRecognizerDelegate> m_gestureRules;
    std::shared_ptr<LayoutGuide> m_contentGuide;
    std::shared_ptr<LayoutGuide> m_frameGuide;
};

} // namespace ui
