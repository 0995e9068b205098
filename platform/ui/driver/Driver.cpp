//===- platform/ui/driver/Driver.cpp - Driving the interface from code ----===//
#include "platform/ui/driver/Driver.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/PageViewController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <cmath>

namespace ui {

namespace {

// One frame at 60 per second: the time step used for drags and for polling the manual clock.
constexpr double frame = 1.0 / 60;
// Touch identifiers used for the first and second finger in synthetic touches.
constexpr int fingerOne = 101;
constexpr int fingerTwo = 102;

// Front-most first: later subviews before earlier ones, children before their parent.
std::shared_ptr<View> findView(const std::shared_ptr<View>& root,
                               const std::function<bool(const View&)>& matches) {
    if (!root)
        return nullptr;
    const auto& subviews = root->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto found = findView(*it, matches))
            return found;
    }
    return matches(*root) ? root : nullptr;
}

// Collects owners in pre-order: a view comes before its subviews.
void collectOwners(const std::shared_ptr<View>& root, std::vector<const OutletOwner*>& owners) {
    if (!root)
        return;
    if (auto* owner = dynamic_cast<const OutletOwner*>(root.get()))
        owners.push_back(owner);
    for (const auto& subview : root->subviews())
        collectOwners(subview, owners);
}

// The deepest presented controller is collected first, then the children, then the controller
// itself. Outlets of whatever is on screen in front are therefore found before those behind it.
void collectControllers(const ViewControllerPtr& controller,
                        std::vector<const OutletOwner*>& owners) {
    if (!controller)
        return;
    collectControllers(controller->presentedViewController(), owners);
    for (const auto& child : controller->children())
        collectControllers(child, owners);
    owners.push_back(controller.get());
}

Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace

Driver::Driver(std::shared_ptr<Window> window) : m_window(std::move(window)) {
}

std::shared_ptr<Window> Driver::window() const {
    return targetWindow();
}

// An explicit window takes precedence; otherwise the current key window is used.
std::shared_ptr<Window> Driver::targetWindow() const {
    return m_window ? m_window : Window::keyWindow();
}

// Lays out before any lookup or touch, so frames and the view tree are current.
void Driver::prepare() const {
    if (auto window = targetWindow())
        window->layoutIfNeeded();
}

std::shared_ptr<View> Driver::viewWithAccessibilityIdentifier(std::string_view identifier) const {
    prepare();
    return findView(targetWindow(),
                    [&](const View& view) { return view.accessibilityIdentifier() == identifier; });
}

// Controllers are searched before views in the window, and the first owner that knows the name
// wins.
std::shared_ptr<View> Driver::viewForOutlet(std::string_view name) const {
    prepare();
    auto window = targetWindow();
    if (!window)
        return nullptr;
    std::vector<const OutletOwner*> owners;
    collectControllers(window->rootViewController(), owners);
    collectOwners(window, owners);
    for (const auto* owner : owners) {
        if (auto view = owner->outlet(name))
            return view;
    }
    return nullptr;
}

// A label inside a button does not match. The button is found through its current title instead,
// so a tap goes to the control.
std::shared_ptr<View> Driver::viewWithTitle(std::string_view title) const {
    prepare();
    return findView(targetWindow(), [&](const View& view) {
        if (const auto* label = dynamic_cast<const Label*>(&view))
            return label->text() == title && !dynamic_cast<const Button*>(view.superview().get());
        if (const auto* button = dynamic_cast<const Button*>(&view))
            return button->currentTitle() == std::optional<std::string>(title);
        return false;
    });
}

// The view must be in the target window. A hit test at its centre, in window coordinates, must
// return the view or pass isDescendant with it. A view covered by another one therefore counts as
// not hittable.
std::optional<Point> Driver::centreIfHittable(const View& view) const {
    prepare();
    auto window = targetWindow();
    if (!window || view.window() != window)
        return std::nullopt;
    const Rect b = view.bounds();
    const Point centre = view.convert(Point{b.midX(), b.midY()}, nullptr);
    auto hit = window->hitTest(centre, nullptr);
    if (!hit || !(hit.get() == &view || hit->isDescendant(view)))
        return std::nullopt;
    return centre;
}

bool Driver::isHittable(const View& view) const {
    return centreIfHittable(view).has_value();
}

bool Driver::tap(const View& view) {
    auto centre = centreIfHittable(view);
    if (!centre)
        return false;
    tapAt(*centre);
    return true;
}

// The touch begins and ends at the same instant, with no clock advance between the two.
void Driver::tapAt(Point windowPoint) {
    auto window = targetWindow();
    if (!window)
        return;
    prepare();
    window->sendTouches(TouchPhase::began, {{fingerOne, windowPoint}});
    window->sendTouches(TouchPhase::ended, {{fingerOne, windowPoint}});
    runUntilIdle();
}

// The manual clock is advanced by the hold time between touch down and touch up, so timers for
// long presses fire.
bool Driver::longPress(const View& view, double seconds) {
    auto centre = centreIfHittable(view);
    if (!centre)
        return false;
    auto window = targetWindow();
    window->sendTouches(TouchPhase::began, {{fingerOne, *centre}});
    advance(seconds);
    window->sendTouches(TouchPhase::ended, {{fingerOne, *centre}});
    runUntilIdle();
    return true;
}

// The drag starts at the thumb centre, so the grab offset is zero and the end point maps back to
// the requested value. Each of the steps moves a fraction i / steps of the way, one frame apart.
// With 4 steps that is 25%, 50%, 75% and 100%.
bool Driver::dragSlider(Slider& slider, double value, int steps) {
    if (!centreIfHittable(slider))
        return false;
    auto window = targetWindow();
    const Point from = slider.convert(slider.thumbRect().center(), nullptr);
    const Point to = slider.convert(slider.thumbRectFor(value).center(), nullptr);
    window->sendTouches(TouchPhase::began, {{fingerOne, from}});
    for (int i = 1; i <= steps; ++i) {
        advance(frame);
        window->sendTouches(TouchPhase::moved, {{fingerOne, lerp(from, to, double(i) / steps)}});
    }
    window->sendTouches(TouchPhase::ended, {{fingerOne, to}});
    runUntilIdle();
    return true;
}

// Two fingers straddle the centre horizontally, starting 40 points either side. With a scale of 2
// and 4 steps, the half-distance goes 50, 60, 70, 80, and the fingers lift at the last one.
bool Driver::pinch(const View& view, double scale, int steps) {
    auto centre = centreIfHittable(view);
    if (!centre)
        return false;
    auto window = targetWindow();
    constexpr double startHalfDistance = 40;
    auto fingers = [&](double halfDistance) {
        return std::vector<TouchPoint>{{fingerOne, {centre->x - halfDistance, centre->y}},
                                       {fingerTwo, {centre->x + halfDistance, centre->y}}};
    };
    window->sendTouches(TouchPhase::began, fingers(startHalfDistance));
    double half = startHalfDistance;
    for (int i = 1; i <= steps; ++i) {
        advance(frame);
        half = startHalfDistance * (1 + (scale - 1) * double(i) / steps);
        window->sendTouches(TouchPhase::moved, fingers(half));
    }
    window->sendTouches(TouchPhase::ended, fingers(half));
    runUntilIdle();
    return true;
}

// The pan's total duration is divided evenly across the moves, so the velocity a recognizer sees
// is translation divided by seconds.
bool Driver::pan(const View& view, Point translation, double seconds, int steps) {
    auto centre = centreIfHittable(view);
    if (!centre)
        return false;
    auto window = targetWindow();
    const Point to{centre->x + translation.x, centre->y + translation.y};
    window->sendTouches(TouchPhase::began, {{fingerOne, *centre}});
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        window->sendTouches(TouchPhase::moved, {{fingerOne, lerp(*centre, to, double(i) / steps)}});
    }
    window->sendTouches(TouchPhase::ended, {{fingerOne, to}});
    runUntilIdle();
    return true;
}

// Pans 60% of the page width in 0.15 s, leftward to go forward. The clock is then advanced by the
// turn duration so the page animation finishes.
bool Driver::swipePage(PageViewController& pages, bool forward) {
    const auto& view = pages.view();
    if (!centreIfHittable(*view))
        return false;
    const double distance = view->bounds().width() * 0.6;
    pan(*view, {forward ? -distance : distance, 0}, 0.15);
    advance(PageViewController::turnDuration);
    return true;
}

bool Driver::tapBarButtonItem(BarButtonItem& item) {
    auto view = item.view();
    return view && tap(*view);
}

// Only the top presented controller is searched, and only if its view is loaded, for a button
// whose current title matches.
bool Driver::chooseAction(std::string_view title) {
    auto window = targetWindow();
    if (!window)
        return false;
    auto top = window->topPresentedViewController();
    if (!top || !top->isViewLoaded())
        return false;
    prepare();
    auto button = findView(top->view(), [&](const View& view) {
        const auto* b = dynamic_cast<const Button*>(&view);
        return b && b->currentTitle() == std::optional<std::string>(title);
    });
    return button && tap(*button);
}

// Lays out before and after draining the main run loop, so work queued by events sees fresh frames
// and the caller sees the result.
void Driver::runUntilIdle() {
    prepare();
    dispatch::RunLoop::main().runUntilIdle();
    prepare();
}

// With the system clock, the run loop waits in real time. Otherwise the manual clock is stepped
// one frame at a time until the condition holds or the time is used up. The condition is checked
// before each step, so a condition already true returns at once.
bool Driver::runUntil(const std::function<bool()>& condition, double seconds) {
    if (dispatch::isSystemClockCurrent()) {
        return dispatch::RunLoop::main().runUntil(
            [&] {
                prepare();
                return condition();
            },
            seconds);
    }
    runUntilIdle();
    for (double passed = 0; !condition(); passed += frame) {
        if (passed >= seconds)
            return false;
        advance(frame);
    }
    return true;
}

// Moves the manual clock forward, then runs whatever became due.
void Driver::advance(double seconds) {
    prepare();
    dispatch::advanceManualClock(seconds);
    runUntilIdle();
}

// A second snapshot is taken only when decodes were pending and all of them finished within the
// wait; otherwise the first snapshot is returned.
graphics::ImagePtr Driver::screenshot() {
    runUntilIdle();
    auto window = targetWindow();
    if (!window)
        return nullptr;
    auto shot = Renderer::snapshot(*window, Screen::main().scale());
    // Pictures that drawing left to workers show as soon as their pixels arrive.
    if (ImageView::decodesUnderWay() > 0 &&
        dispatch::RunLoop::main().runUntil([] { return ImageView::decodesUnderWay() == 0; }))
        shot = Renderer::snapshot(*window, Screen::main().scale());
    return shot;
}

// Fails when there is no window or PNG encoding fails. Otherwise the file is written atomically
// and that write's result is returned.
foundation::Result<void> Driver::saveScreenshot(const std::filesystem::path& path) {
    auto image = screenshot();
    if (!image)
        return foundation::Error{"no window to take a screenshot of"};
    auto png = graphics::encodePng(*image);
    if (!png)
        return foundation::Error{"cannot encode the screenshot " + path.string() + ": " +
                                 png.error().message};
    return foundation::writeAtomically(path, png.value());
}

} // namespace ui
