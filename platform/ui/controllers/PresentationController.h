//===- platform/ui/controllers/PresentationController.h - Where presented views stand -===//
//
// While a controller is presented, a presentation controller manages its place:
// the container view (a view filling the window, above everything it covers),
// the presented view's frame in it, and whether the presenter's view leaves the
// window (full screen) or stays underneath (everything else). Subclasses made by
// a transitioning delegate for the custom style change the frame, lay out the
// container, and hear when transitions begin and end.
//
// When the container lays out its subviews, `containerViewWillLayoutSubviews`
// runs first; the default gives the presented view its frame.
//
// The popover presentation controller records where a popover points from
// (a source view and rectangle, or a bar button item). On this phone-sized
// screen a popover adapts to a sheet at the bottom of the screen, as tall as
// its content wants (`preferredContentHeight`), and the presenter stays on
// screen.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace ui {

class BarButtonItem;
class View;

class PresentationController : public std::enable_shared_from_this<PresentationController> {
public:
    PresentationController(const std::shared_ptr<ViewController>& presented,
                           const std::shared_ptr<ViewController>& presenting);
    virtual ~PresentationController() = default;

    std::shared_ptr<ViewController> presentedViewController() const { return m_presented.lock(); }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }
    // Null until the presentation begins.
    std::shared_ptr<View> containerView() const { return m_container.lock(); }
    // The view that stands for the presented controller: its view by default.
    virtual std::shared_ptr<View> presentedView() const;
    // The presented view's frame in the container: the origin and the size
    // sizeForChildContentContainer gives within the container's bounds.
    virtual graphics::Rect frameOfPresentedViewInContainerView() const;
    virtual graphics::Size sizeForChildContentContainer(const ViewController& child,
                                                        graphics::Size parentSize) const;
    // True: the presenter's view leaves the window while covered.
    virtual bool shouldRemovePresentersView() const { return false; }

    virtual void containerViewWillLayoutSubviews();
    virtual void containerViewDidLayoutSubviews() {}
    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool /*completed*/) {}
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool /*completed*/) {}

private:
    friend struct Presentation;

    std::weak_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::weak_ptr<View> m_container;
};

class PopoverPresentationController : public PresentationController {
public:
    using PresentationController::PresentationController;

    std::shared_ptr<View> sourceView() const { return m_sourceView.lock(); }
    void setSourceView(const std::shared_ptr<View>& view) { m_sourceView = view; }
    // In the source view's coordinates; empty means the source view's bounds.
    graphics::Rect sourceRect() const { return m_sourceRect; }
    void setSourceRect(graphics::Rect rect) { m_sourceRect = rect; }
    std::shared_ptr<BarButtonItem> barButtonItem() const { return m_barButtonItem.lock(); }
    void setBarButtonItem(const std::shared_ptr<BarButtonItem>& item) { m_barButtonItem = item; }

    // The sheet's height; 0 (the default) covers the container.
    double preferredContentHeight() const { return m_preferredHeight; }
    void setPreferredContentHeight(double height) { m_preferredHeight = height; }

    graphics::Rect frameOfPresentedViewInContainerView() const override;

private:
    std::weak_ptr<View> m_sourceView;
    graphics::Rect m_sourceRect;
    std::weak_ptr<BarButtonItem> m_barButtonItem;
    double m_preferredHeight = 0;
};

} // namespace ui
