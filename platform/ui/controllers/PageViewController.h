//===- platform/ui/controllers/PageViewController.h - Pages turned by swiping -===//
//
// A page view controller shows one page (a child controller) at a time and
// asks its data source for the pages before and after the current one. A
// horizontal swipe over it (its own pan recognizer, which begins only on a
// movement mostly along the pages) turns to the next page (swipe left) or the
// previous one (swipe right) when the data source has one; the delegate hears willTransition before
// and didFinishAnimating after a swipe's turn. `setViewControllers` turns from code, without the
// delegate.
//
// The pages live in a host view that fills the controller's view, so views a
// subclass adds to its view (bars, a background sent to the back) keep their
// place above or below every page.
//
// A turn sends the pages their appearance callbacks while the page controller
// is on screen (the old page disappears, the new one appears). Animated turns
// slide the pages by the width plus the inter-page spacing over
// `turnDuration` and complete when the animation clock reaches the end;
// unanimated ones complete synchronously. The page controller holds only the
// current page; a page turned away that nothing else holds is released.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/gestures/GestureRecognizer.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class PageViewController;
class PanGestureRecognizer;

enum class PageTransitionStyle { pageCurl, scroll };
enum class PageNavigationOrientation { horizontal, vertical };
enum class PageNavigationDirection { forward, reverse };

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual ViewControllerPtr viewControllerBefore(PageViewController&, ViewController& page) = 0;
    virtual ViewControllerPtr viewControllerAfter(PageViewController&, ViewController& page) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void willTransition(PageViewController&,
                                const std::vector<ViewControllerPtr>& /*pending*/) {}
    virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                    const std::vector<ViewControllerPtr>& /*previous*/,
                                    bool /*completed*/) {}
};

class PageViewController : public ViewController {
public:
    static constexpr double turnDuration = 0.3;

    PageViewController(PageTransitionStyle style, PageNavigationOrientation orientation,
                       double interPageSpacing = 0);

    PageTransitionStyle transitionStyle() const { return m_style; }
    PageNavigationOrientation navigationOrientation() const { return m_orientation; }
    double interPageSpacing() const { return m_spacing; }

    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<PageViewControllerDataSource> dataSource) {
        m_dataSource = std::move(dataSource);
    }
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    // The page on screen (one, or none before the first setViewControllers).
    std::vector<ViewControllerPtr> viewControllers() const;
    // Shows the first of `controllers`; the completion gets whether the turn finished.
    void setViewControllers(std::vector<ViewControllerPtr> controllers,
                            PageNavigationDirection direction, bool animated,
                            std::function<void(bool)> completion = {});
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }

    void loadView() override;

protected:
    std::vector<ViewControllerPtr> childrenForAppearance() const override;

private:
    void turn(ViewControllerPtr page, PageNavigationDirection direction, bool animated,
              std::function<void(bool)> completion);
    void handlePan(PanGestureRecognizer& pan);
    void finishTurn();

    struct Turn;

    PageTransitionStyle m_style;
    PageNavigationOrientation m_orientation;
    double m_spacing;
    std::weak_ptr<PageViewControllerDataSource> m_dataSource;
    std::weak_ptr<PageViewControllerDelegate> m_delegate;
    ViewControllerPtr m_page;
    std::shared_ptr<View> m_pageHost;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<GestureRecognizerDelegate> m_panRule;
    std::shared_ptr<Turn> m_turn;
};

} // namespace ui
