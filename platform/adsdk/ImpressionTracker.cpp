/*
 * Decides when a watched view has counted as seen. A repeating timer calls `check` every
 * checkInterval. `check` measures `visibleFraction`, notes when the current stretch of visibility
 * began, and after requiredSeconds records the impression, stops and runs the callback once.
 * `stop` also runs when the view is gone and when the tracker is destroyed.
 */
#include "platform/adsdk/ImpressionTracker.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/views/View.h"

namespace adsdk {

ImpressionTracker::ImpressionTracker(std::weak_ptr<ui::View> view,
                                     std::function<void()> onImpression)
    : m_view(std::move(view)), m_onImpression(std::move(onImpression)) {
    // The timer must not keep the tracker alive: its owner decides how long it watches.
    m_timer =
        dispatch::Timer::scheduledTimer(checkInterval, true, [this](dispatch::Timer&) { check(); });
}

ImpressionTracker::~ImpressionTracker() {
    stop();
}

void ImpressionTracker::stop() {
    // A second call does nothing because the timer is reset after invalidation; the destructor's
    // call after an impression is one such case.
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

double ImpressionTracker::visibleFraction(const ui::View& view) {
    const auto window = view.window();
    // The result is 0 for a view in no window, in a window that is not key, or with no area.
    if (!window || !window->isKeyWindow())
        return 0;
    const auto bounds = view.bounds();
    const double area = bounds.width() * bounds.height();
    if (area <= 0)
        return 0;
    // The view's rectangle, in window coordinates, is clipped by the window and then by each
    // clipping ancestor. A 320 by 50 view half below the window's edge gives 8000 / 16000 = 0.5,
    // which just meets the required fraction.
    graphics::Rect visible = view.convert(bounds, nullptr).intersection(window->bounds());
    for (const ui::View* current = &view; current; current = current->superview().get()) {
        if (current->isHidden() || current->alpha() < 0.01)
            return 0;
        if (current != &view && current->clipsToBounds())
            visible = visible.intersection(current->convert(current->bounds(), nullptr));
    }
    if (visible.isEmpty())
        return 0;
    return std::min(1.0, visible.width() * visible.height() / area);
}

void ImpressionTracker::check() {
    const auto view = m_view.lock();
    if (!view) {
        stop();
        return;
    }
    // Any check below the threshold restarts the clock, so visibility must be continuous: 0.6 s
    // visible, one failed check, then 0.6 s more, does not count.
    if (visibleFraction(*view) < requiredFraction) {
        m_visibleSince = -1;
        return;
    }
    const double now = dispatch::now();
    if (m_visibleSince < 0)
        m_visibleSince = now;
    // A hair below the second: the checks land on multiples of the interval, which
    // floating-point sums reach a little early or late.
    if (now - m_visibleSince + 1e-9 < requiredSeconds)
        return;
    // This is set before the callback, so `hasRecorded` is already true inside it and no further
    // check fires.
    m_recorded = true;
    stop();
    if (m_onImpression)
        m_onImpression();
}

} // namespace adsdk
