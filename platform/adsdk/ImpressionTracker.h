//===- platform/adsdk/ImpressionTracker.h - When an ad counts as seen -------===//
//
// An impression is recorded once an ad's view has been at least half on screen
// for one continuous second of the dispatch clock. "On screen" means: in the
// key window; the view and every ancestor shown (not hidden, alpha 0.01 or
// more); and at least half of the view's own area (its bounds, before any
// transform) inside the window's bounds and inside every ancestor that clips
// to its bounds. A view shrunk by a transform therefore shows only the shrunk
// part of its area. Views of other windows or of controllers drawn over it are
// not looked at.
//
// The tracker looks ten times a second on the main run loop, and stops after
// the impression or once the view is gone. Made and stopped on the main thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>

namespace dispatch {
class Timer;
}

namespace ui {
class View;
}

namespace adsdk {

class ImpressionTracker {
public:
    static constexpr double requiredFraction = 0.5;
    static constexpr double requiredSeconds = 1.0;
    static constexpr double checkInterval = 0.1;

    // Starts watching `view`; `onImpression` runs once, on the main queue.
    ImpressionTracker(std::weak_ptr<ui::View> view, std::function<void()> onImpression);
    ~ImpressionTracker();
    ImpressionTracker(const ImpressionTracker&) = delete;
    ImpressionTracker& operator=(const ImpressionTracker&) = delete;

    bool hasRecorded() const { return m_recorded; }

    // The share of the view's area that is on screen now, 0...1, by the rule above.
    static double visibleFraction(const ui::View& view);

private:
    void check();
    void stop();

    std::weak_ptr<ui::View> m_view;
    std::function<void()> m_onImpression;
    std::shared_ptr<dispatch::Timer> m_timer;
    double m_visibleSince = -1;
    bool m_recorded = false;
};

} // namespace adsdk
