/*
 * Walks parsed tour steps through a UI driver one at a time and records the screenshots they take.
 * `run` prints each step, keeps the text of non-screenshot steps since the last shot, and hands
 * the step to `perform`. The cases in `perform` locate targets through `findTarget` and
 * `lookUpTarget` and act through the driver. All waiting goes through `waitFor`, which alternates
 * short real-time run-loop turns with frame-sized advances of the manual clock. Screenshot steps
 * move the pending step texts into the new shot, and `writeIndex` turns the collected shots into
 * an HTML page afterwards.
 */
#include "shell/TourRunner.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/PageViewController.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/driver/Driver.h"
#include "shell/ShownPictures.h"
#include "shell/VisibleScreens.h"

#include <chrono>
#include <sstream>

using foundation::Error;
using foundation::ErrorKind;

namespace {

// One frame at sixty per second, the step by which waits and animation draining move the clock.
constexpr double frame = 1.0 / 60;

// The not-found message for each target kind. A title is spelled quoted, as in "SAVE"; identifiers
// and outlets are named bare.
std::string describe(const TourTarget& target) {
    switch (target.kind) {
    case TourTarget::Kind::title:
        return "nothing on screen is titled " + target.spelled();
    case TourTarget::Kind::accessibilityIdentifier:
        return "no view on screen has the accessibility identifier " + target.name;
    case TourTarget::Kind::outlet:
        return "no screen shown has an outlet named " + target.name;
    }
    return {};
}

// Comma-joins names for messages, e.g. {"Home", "Settings"} gives "Home, Settings"; an empty list
// reads "nothing".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text.empty() ? "nothing" : text;
}

// Escapes the characters that matter in HTML text and in double-quoted attributes. Single quotes
// pass through unchanged; every attribute the index page writes is double-quoted.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

TourRunner::TourRunner(ui::Driver& driver, TourSettings settings)
    : m_driver(driver), m_settings(std::move(settings)) {
}

foundation::Result<void> TourRunner::run(const Tour& tour) {
    // Resets what a previous run left behind. Shots taken before a failing step stay here for
    // writeIndex.
    m_screenshots.clear();
    m_stepsSinceScreenshot.clear();
    for (const auto& step : tour.steps) {
        foundation::consolePrint("tour: " + std::to_string(step.line) + ": " + step.source);
        // Screenshot steps are left out, so each shot lists only the actions that led to it.
        if (step.kind != TourStep::Kind::screenshot)
            m_stepsSinceScreenshot.push_back(step.source);
        // The first failing step ends the run. Its message is prefixed with the tour name, line
        // and source, as in tour.txt:7: tap "SAVE": ….
        if (auto done = perform(step); !done)
            return Error{done.error().kind, tour.name + ":" + std::to_string(step.line) + ": " +
                                                step.source + ": " + done.error().message};
    }
    return {};
}

// Answers whether `condition` came true before `realTimeout` seconds of real time ran out. Each
// pass turns the main run loop for a short real-time slice, then moves the manual clock one frame,
// but only while less than `settleSeconds` of tour time has been spent. The driver runs until idle
// before and after, so a true answer also leaves queued work done.
bool TourRunner::waitFor(const std::function<bool()>& condition) {
    m_driver.runUntilIdle();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(m_settings.realTimeout);
    double waited = 0;
    while (!condition()) {
        // Work other queues hand back arrives in real time; the tour's own delays
        // and animations need the clock to move.
        if (dispatch::RunLoop::main().runUntil(condition, 0.01))
            break;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Once the tour-clock budget is spent, the wait goes on in real time only. A delay longer
        // than settleSeconds therefore never fires inside a wait.
        if (waited < m_settings.settleSeconds) {
            m_driver.advance(frame);
            waited += frame;
        }
    }
    m_driver.runUntilIdle();
    return true;
}

// Lets running animations finish frame by frame, but for no more than settleSeconds of tour time,
// so an endless animation cannot hold back a screenshot.
void TourRunner::letAnimationsFinish() {
    for (double waited = 0; ui::runningAnimationCount() > 0 && waited < m_settings.settleSeconds;
         waited += frame)
        m_driver.advance(frame);
}

std::shared_ptr<ui::View> TourRunner::lookUpTarget(const TourTarget& target) {
    switch (target.kind) {
    case TourTarget::Kind::title:
        return m_driver.viewWithTitle(target.name);
    case TourTarget::Kind::accessibilityIdentifier:
        return m_driver.viewWithAccessibilityIdentifier(target.name);
    case TourTarget::Kind::outlet: {
        // The screens in front first: a screen further down a stack may have an
        // outlet of the same name.
        if (auto window = m_driver.window())
            for (const auto& controller : shell::visibleControllers(*window))
                if (auto view = controller->outlet(target.name);
                    view && shell::isShownOnScreen(*view))
                    return view;
        // When no visible controller has a shown outlet of that name, the driver's own lookup
        // decides. It may answer a view that is not on screen, which the callers then check.
        return m_driver.viewForOutlet(target.name);
    }
    }
    return nullptr;
}

// Waits until the looked-up view is on screen and, when `mustBeHittable`, hittable. After a
// timeout the last lookup tells the two failures apart: a target that never showed gives notFound,
// and one that is shown but covered gives invalidInput.
foundation::Result<std::shared_ptr<ui::View>> TourRunner::findTarget(const TourTarget& target,
                                                                     bool mustBeHittable) {
    auto lookUp = [&] {
        return lookUpTarget(target);
    };
    auto usable = [&](const std::shared_ptr<ui::View>& view) {
        return view && shell::isShownOnScreen(*view) &&
               (!mustBeHittable || m_driver.isHittable(*view));
    };
    std::shared_ptr<ui::View> view;
    // The assignment inside the condition leaves the last lookup in `view` for the checks below.
    if (waitFor([&] { return usable(view = lookUp()); }))
        return view;
    if (!view || !shell::isShownOnScreen(*view))
        return Error{ErrorKind::notFound, describe(target)};
    return Error{ErrorKind::invalidInput, target.spelled() + " is covered by another view"};
}

foundation::Result<void> TourRunner::perform(const TourStep& step) {
    using Kind = TourStep::Kind;
    switch (step.kind) {
    case Kind::swipe:
        // A swipe with no target works across the screen in front. With a target it falls through
        // and is handled like the other targeted gestures.
        if (step.target.name.empty())
            return swipeScreen(step.text);
        [[fallthrough]];
    case Kind::tap:
    case Kind::longPress:
    case Kind::pinch: {
        // Gestures need a hittable target, so a covered view fails here and the touch never lands
        // on whatever covers it.
        auto view = findTarget(step.target, true);
        if (!view)
            return view.error();
        auto& target = *view.value();
        if (step.kind == Kind::tap)
            m_driver.tap(target);
        else if (step.kind == Kind::longPress)
            m_driver.longPress(target, step.number);
        else if (step.kind == Kind::pinch)
            m_driver.pinch(target, step.number);
        else {
            // Only a targeted swipe reaches this branch. It pans 60% of the target's width or
            // height, e.g. 180 points left on a view 300 points wide, over 0.15 seconds. Any
            // direction other than left, right or up pans down.
            const auto size = target.bounds().size;
            const double across = 0.6 * size.width;
            const double down = 0.6 * size.height;
            const ui::Point translation = step.text == "left"    ? ui::Point{-across, 0}
                                          : step.text == "right" ? ui::Point{across, 0}
                                          : step.text == "up"    ? ui::Point{0, -down}
                                                                 : ui::Point{0, down};
            m_driver.pan(target, translation, 0.15);
        }
        return {};
    }
    case Kind::tapItem: {
        // The list itself only has to be shown; whether the chosen cell can be tapped is decided
        // below.
        auto view = findTarget(step.target, false);
        if (!view)
            return view.error();
        auto list = std::dynamic_pointer_cast<ui::CollectionView>(view.value());
        if (!list)
            return Error{ErrorKind::invalidInput,
                         step.target.spelled() + " is not a collection view"};
        // Items are always counted in section 0. The parser only passes whole non-negative
        // numbers, so 3 names the fourth item.
        const ui::IndexPath item{0, static_cast<int>(step.number)};
        if (item.item >= list->numberOfItems(0))
            return Error{ErrorKind::notFound,
                         step.target.spelled() + " has no item " + std::to_string(item.item)};
        // Scrolls without animation and then runs the driver until idle, so the cell is laid out
        // before it is asked for.
        list->scrollToItem(item, ui::CollectionViewScrollPosition::centeredHorizontally, false);
        m_driver.runUntilIdle();
        auto cell = list->cellForItem(item);
        // A missing cell and a tap the driver refuses are both reported as covered.
        if (!cell || !m_driver.tap(*cell))
            return Error{ErrorKind::invalidInput, "item " + std::to_string(item.item) + " of " +
                                                      step.target.spelled() +
                                                      " is covered by another view"};
        return {};
    }
    case Kind::drag: {
        auto view = findTarget(step.target, true);
        if (!view)
            return view.error();
        auto slider = std::dynamic_pointer_cast<ui::Slider>(view.value());
        if (!slider)
            return Error{ErrorKind::invalidInput, step.target.spelled() + " is not a slider"};
        // A value outside the slider's own range fails the step, e.g. 1.5 on a slider from 0 to 1.
        if (step.number < slider->minimumValue() || step.number > slider->maximumValue()) {
            std::ostringstream range;
            range << step.number << " is outside the slider's range " << slider->minimumValue()
                  << " to " << slider->maximumValue();
            return Error{ErrorKind::invalidInput, range.str()};
        }
        m_driver.dragSlider(*slider, step.number);
        return {};
    }
    case Kind::pickFile:
        return pickFile(step.text);
    case Kind::choose:
        // Waits until the root controller presents something. The action is then looked up by its
        // title.
        if (!waitFor([&] {
                auto window = m_driver.window();
                return window && window->rootViewController() &&
                       window->rootViewController()->presentedViewController();
            }))
            return Error{ErrorKind::notFound, "no alert or sheet is shown"};
        if (!m_driver.chooseAction(step.text))
            return Error{ErrorKind::notFound,
                         "the alert or sheet on top has no action \"" + step.text + "\""};
        return {};
    case Kind::back:
        // After a successful go-back the driver runs until idle, so the work the pop queued is
        // done before the next step.
        if (!shell::goBack(m_driver))
            return Error{ErrorKind::invalidInput, "no pushed screen to go back from"};
        m_driver.runUntilIdle();
        return {};
    case Kind::wait:
        // Moves the tour clock only; no real-time waiting happens here.
        m_driver.advance(step.number);
        return {};
    case Kind::screenshot: {
        // Queued work runs first and then animations finish, so the picture shows a settled
        // screen.
        m_driver.runUntilIdle();
        letAnimationsFinish();
        const auto file = m_settings.outputFolder / (step.text + ".png");
        // A failed save stops the tour, and the shot is not recorded.
        VELMORA_TRY(m_driver.saveScreenshot(file));
        // The shot takes the steps gathered since the previous one. The vector is cleared after
        // the move so the next shot starts with an empty list.
        m_screenshots.push_back({step.text, file, std::move(m_stepsSinceScreenshot)});
        m_stepsSinceScreenshot.clear();
        return {};
    }
    case Kind::expectScreen:
        return expectScreen(step.text);
    case Kind::expectGone:
        return expectGone(step.target);
    case Kind::expectShown: {
        // Only needs the target to be shown; a covered view still passes.
        auto view = findTarget(step.target, false);
        if (!view)
            return view.error();
        return {};
    }
    case Kind::expectItems:
        return expectItems(step.target, static_cast<int>(step.number));
    case Kind::expectText: {
        // Any view titled with the text counts, whether or not it can be hit.
        auto view = findTarget(TourTarget{TourTarget::Kind::title, step.text}, false);
        if (!view)
            return view.error();
        return {};
    }
    }
    return {};
}

// A sideways swipe turns the pages of the first visible page controller. Otherwise one finger
// moves from the window centre toward an edge: to 10% or 90% of the width for left and right, or
// to 20% or 80% of the height for up and down. It gets there in five moves, each 0.03 seconds of
// tour time apart.
foundation::Result<void> TourRunner::swipeScreen(const std::string& direction) {
    auto window = m_driver.window();
    if (!window)
        return Error{ErrorKind::notFound, "no window to swipe on"};
    const bool sideways = direction == "left" || direction == "right";
    for (const auto& controller : shell::visibleControllers(*window)) {
        auto pages = std::dynamic_pointer_cast<ui::PageViewController>(controller);
        if (pages && sideways) {
            if (!m_driver.swipePage(*pages, direction == "left"))
                return Error{ErrorKind::invalidInput, "the pages are covered by another view"};
            return {};
        }
    }
    const auto size = window->bounds().size;
    const ui::Point centre{size.width / 2, size.height / 2};
    const ui::Point to = direction == "left"    ? ui::Point{size.width * 0.1, centre.y}
                         : direction == "right" ? ui::Point{size.width * 0.9, centre.y}
                         : direction == "up"    ? ui::Point{centre.x, size.height * 0.2}
                                                : ui::Point{centre.x, size.height * 0.8};
    window->sendTouches(ui::TouchPhase::began, {{1, centre}});
    // Move i covers i fifths of the way, so the fifth lands exactly on `to` before the touch ends
    // there.
    for (int i = 1; i <= 5; ++i) {
        m_driver.advance(0.03);
        window->sendTouches(
            ui::TouchPhase::moved,
            {{1, {centre.x + (to.x - centre.x) * i / 5, centre.y + (to.y - centre.y) * i / 5}}});
    }
    window->sendTouches(ui::TouchPhase::ended, {{1, to}});
    m_driver.runUntilIdle();
    return {};
}

// Resolves a relative path against filesFolder and checks that it is a regular file before waiting
// for a picker, so a mistyped path fails without a timeout. The picker must be the top presented
// controller. Once it has been handed the file, the step waits for it to leave the top. A refusal
// by the picker is only printed, and the step still passes.
foundation::Result<void> TourRunner::pickFile(const std::string& path) {
    std::filesystem::path file = path;
    if (file.is_relative())
        file = m_settings.filesFolder / file;
    std::error_code error;
    // The error_code overload keeps an unreadable path from throwing; such a path counts as
    // missing.
    if (!std::filesystem::is_regular_file(file, error))
        return Error{ErrorKind::notFound, "there is no file " + file.string()};
    std::shared_ptr<components::ImagePickerController> picker;
    const bool shown = waitFor([&] {
        auto window = m_driver.window();
        picker = window ? std::dynamic_pointer_cast<components::ImagePickerController>(
                              window->topPresentedViewController())
                        : nullptr;
        return picker != nullptr;
    });
    if (!shown)
        return Error{ErrorKind::notFound, "no image picker is shown"};
    picker->pickFile(file);
    if (!waitFor([&] {
            auto window = m_driver.window();
            return !window || window->topPresentedViewController() != picker;
        }))
        return Error{ErrorKind::timedOut, "the image picker did not close"};
    if (picker->lastError())
        foundation::consolePrint("tour: the picker refused " + file.string() + ": " +
                                 picker->lastError()->message);
    return {};
}

// Uses the bare lookup rather than findTarget, so a target that no longer exists at all also
// counts as gone.
foundation::Result<void> TourRunner::expectGone(const TourTarget& target) {
    const auto gone = [&] {
        const auto view = lookUpTarget(target);
        return !view || !shell::isShownOnScreen(*view);
    };
    if (waitFor(gone))
        return {};
    return Error{ErrorKind::timedOut, target.spelled() + " is still on screen"};
}

foundation::Result<void> TourRunner::expectItems(const TourTarget& target, int count) {
    auto view = findTarget(target, false);
    if (!view)
        return view.error();
    auto list = std::dynamic_pointer_cast<ui::CollectionView>(view.value());
    if (!list)
        return Error{ErrorKind::invalidInput, target.spelled() + " is not a collection view"};
    // The check also demands loaded pictures, so the error below can tell a short list apart from
    // one that is still decoding.
    if (waitFor([&] { return shell::showsItsPictures(*list, count); }))
        return {};
    // The count is read again after the timeout to pick the message.
    if (list->numberOfItems(0) >= count)
        return Error{ErrorKind::timedOut, target.spelled() + " holds " + std::to_string(count) +
                                              " items but does not show their pictures"};
    return Error{ErrorKind::timedOut, target.spelled() + " holds " +
                                          std::to_string(list->numberOfItems(0)) + " items, not " +
                                          std::to_string(count)};
}

// Compares against the identifiers of the screens visible in the key window. On a timeout the
// message lists what is shown, as in (shown: Home, Settings).
foundation::Result<void> TourRunner::expectScreen(const std::string& identifier) {
    auto shownNow = [&] {
        auto window = m_driver.window();
        return window ? shell::visibleScreenIdentifiers(*window) : std::vector<std::string>{};
    };
    auto isShown = [&] {
        for (const auto& shown : shownNow())
            if (shown == identifier)
                return true;
        return false;
    };
    if (waitFor(isShown))
        return {};
    return Error{ErrorKind::notFound,
                 "the screen " + identifier + " is not shown (shown: " + joined(shownNow()) + ")"};
}

// Builds the whole page in memory and writes index.html in one atomic write. Every interpolated
// text is escaped. Images link to their files by file name alone, because the page and the PNGs
// share the output folder. Captions number the shots from 1 and list their steps.
foundation::Result<void> TourRunner::writeIndex(const Tour& tour,
                                                const std::optional<std::string>& failure) const {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
                       "<title>Velmora tour: " +
                       escaped(tour.name) +
                       "</title>\n<style>\n"
                       "body{font-family:sans-serif;background:#f4f4f2;color:#222;margin:24px}\n"
                       "main{display:flex;flex-wrap:wrap;gap:20px}\n"
                       "figure{margin:0;background:#fff;padding:10px;border-radius:8px;"
                       "box-shadow:0 1px 4px #0002}\n"
                       "img{width:260px;display:block;border:1px solid #ddd}\n"
                       "figcaption{width:260px;font-size:13px;margin-top:8px}\n"
                       "code{color:#555}\n.failure{color:#a00;font-weight:bold}\n"
                       "</style></head><body>\n<h1>Velmora tour: " +
                       escaped(tour.name) + "</h1>\n";
    // The failure paragraph comes before the shots, so a stopped tour shows at the top of the
    // page.
    if (failure)
        page += "<p class=\"failure\">The tour stopped: " + escaped(*failure) + "</p>\n";
    page += "<main>\n";
    for (std::size_t i = 0; i < m_screenshots.size(); ++i) {
        const auto& shot = m_screenshots[i];
        const auto file = escaped(shot.file.filename().string());
        page += "<figure><a href=\"" + file + "\"><img src=\"" + file + "\" alt=\"" +
                escaped(shot.name) + "\"></a><figcaption>" + std::to_string(i + 1) + ". <b>" +
                escaped(shot.name) + "</b>";
        for (const auto& step : shot.steps)
            page += "<br><code>" + escaped(step) + "</code>";
        page += "</figcaption></figure>\n";
    }
    page += "</main>\n</body></html>\n";
    return foundation::writeAtomically(m_settings.outputFolder / "index.html",
                                       foundation::Data::fromString(page));
}
