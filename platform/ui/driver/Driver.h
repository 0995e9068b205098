//===- platform/ui/driver/Driver.h - Driving the interface from code ------===//
//
// The test driver works the interface as a person would, through the window:
// it finds views, sends fingers with `Window::sendTouches` (so hit testing
// decides who gets them: a hidden or covered view gets nothing), runs the main
// loop, and takes screenshots. The scripted shell drives the application the
// same way.
//
// Every gesture first lays the window out (layoutIfNeeded). Gestures
// that take time (long press, pan velocity, swipes) move the manual clock
// between their touches; they need a manual clock (dispatch::ManualClockScope)
// to mean anything, and on the system clock they happen in no time.
// Gestures aimed at a view answer false, without touching, when the view's
// centre does not reach it by hit testing.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace ui {

class BarButtonItem;
class PageViewController;
class Slider;
class Window;

class Driver {
public:
    // Drives `window`, or the key window at the time of each call when null.
    explicit Driver(std::shared_ptr<Window> window = nullptr);
    std::shared_ptr<Window> window() const;

    // --- Finding views (front-most first; null when there is none) ---
    std::shared_ptr<View> viewWithAccessibilityIdentifier(std::string_view identifier) const;
    // A view connected under that outlet name by a nib or a storyboard scene.
    std::shared_ptr<View> viewForOutlet(std::string_view name) const;
    // A label showing that text or a button showing that title.
    std::shared_ptr<View> viewWithTitle(std::string_view title) const;
    template <typename T> std::shared_ptr<T> find(std::string_view accessibilityIdentifier) const {
        return std::dynamic_pointer_cast<T>(
            viewWithAccessibilityIdentifier(accessibilityIdentifier));
    }

    // Whether a finger at the view's centre would land on it (or inside it).
    bool isHittable(const View& view) const;

    // --- Gestures ---
    bool tap(const View& view);
    void tapAt(Point windowPoint);
    bool longPress(const View& view, double seconds = 0.8);
    // Drags the thumb to the position of `value`: began on the thumb, `steps` moves, ended.
    bool dragSlider(Slider& slider, double value, int steps = 5);
    // Two fingers about the view's centre, moved apart (scale > 1) or together.
    bool pinch(const View& view, double scale, int steps = 5);
    // One finger from the view's centre by `translation` over `seconds`.
    bool pan(const View& view, Point translation, double seconds = 0.25, int steps = 5);
    // A quick horizontal swipe over the page controller's view, then the page turn's time.
    bool swipePage(PageViewController& pages, bool forward);
    // Taps the item's view on its bar.
    bool tapBarButtonItem(BarButtonItem& item);
    // Taps the button titled `title` of the alert or sheet on top.
    bool chooseAction(std::string_view title);

    // --- The main loop and the clock ---
    void runUntilIdle();
    // Runs the loop until the condition holds; on a manual clock, moves time in steps of a
    // frame up to `seconds`. Answers whether it held.
    bool runUntil(const std::function<bool()>& condition, double seconds = 10);
    // Moves the manual clock (running what falls due) and lays out.
    void advance(double seconds);

    // --- Pictures ---
    // The key window as the screen shows it now, at the main screen's scale.
    graphics::ImagePtr screenshot();
    foundation::Result<void> saveScreenshot(const std::filesystem::path& path);

private:
    std::shared_ptr<Window> targetWindow() const;
    void prepare() const;
    std::optional<Point> centreIfHittable(const View& view) const;

    std::shared_ptr<Window> m_window;
};

} // namespace ui
