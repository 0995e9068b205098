//===- platform/ui/gestures/Touch.cpp - Fingers on the screen -------------===//
#include "platform/ui/gestures/Touch.h"

#include "platform/ui/views/View.h"

namespace ui {

// Previous location starts equal to location, so the first move's delta is measured from the
// landing point.
Touch::Touch(int identifier, graphics::Point windowLocation, double timestamp)
    : m_identifier(identifier), m_timestamp(timestamp), m_location(windowLocation),
      m_previousLocation(windowLocation) {
}

// A null view means window coordinates. Otherwise the point is converted from the window (nullptr)
// into the view's bounds coordinates.
graphics::Point Touch::convertToView(graphics::Point windowPoint, const View* view) const {
    return view ? view->convertFrom(windowPoint, nullptr) : windowPoint;
}

graphics::Point Touch::location(const View* view) const {
    return convertToView(m_location, view);
}

graphics::Point Touch::previousLocation(const View* view) const {
    return convertToView(m_previousLocation, view);
}

// The old location becomes the previous one, so previousLocation to location spans exactly the
// latest move.
void Touch::moveTo(graphics::Point location, TouchPhase phase, double timestamp) {
    m_previousLocation = m_location;
    m_location = location;
    m_phase = phase;
    m_timestamp = timestamp;
}

// Filters on the view each touch was hit-tested to. A touch whose view is null or already
// destroyed (weak pointer expired) is never included.
std::vector<std::shared_ptr<Touch>> Event::touches(const View& view) const {
    std::vector<std::shared_ptr<Touch>> result;
    for (const auto& touch : m_touches) {
        auto hit = touch->view();
        if (hit && hit->isDescendant(view))
            result.push_back(touch);
    }
    return result;
}

} // namespace ui
