//===- shell/TourRunner.h - Walking a tour through the interface ------------===//
//
// Runs the steps of a tour (TourScript.h) through the UI driver on the key
// window, as a person would: taps and drags go through hit testing, so a hidden
// or covered target fails the step. Meant for a manual clock: `wait` and the
// time a gesture takes move it, and a step whose target is not there yet moves
// it a frame at a time (up to `settleSeconds`) while work handed back from other
// queues is waited for in real time (up to `realTimeout`).
//
// Before a screenshot, running animations are let finish. Each screenshot is
// NAME.png in the output folder, and `writeIndex` lays them out on an HTML page
// (index.html), each with the steps that led to it, and the error when the
// tour stopped.
//
// The run stops at the first step that fails; the error names the tour, the
// line and the step ("tour.txt:7: tap \"SAVE\": nothing on screen is titled
// \"SAVE\"").
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "shell/TourScript.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Driver;
class View;
} // namespace ui

struct TourSettings {
    std::filesystem::path outputFolder; // screenshots and index.html
    std::filesystem::path filesFolder;  // where relative pick-file paths start
    double settleSeconds = 5;           // tour-clock time a step may wait for its target
    double realTimeout = 10;            // real time a step may wait for other queues
};

struct TourScreenshot {
    std::string name;
    std::filesystem::path file;
    // The steps that led here from the screenshot before, as written.
    std::vector<std::string> steps;
};

class TourRunner {
public:
    TourRunner(ui::Driver& driver, TourSettings settings);

    foundation::Result<void> run(const Tour& tour);
    const std::vector<TourScreenshot>& screenshots() const { return m_screenshots; }
    // The page of the screenshots taken so far, with `failure` when the tour stopped.
    foundation::Result<void> writeIndex(const Tour& tour,
                                        const std::optional<std::string>& failure) const;

private:
    foundation::Result<void> perform(const TourStep& step);
    std::shared_ptr<ui::View> lookUpTarget(const TourTarget& target);
    foundation::Result<std::shared_ptr<ui::View>> findTarget(const TourTarget& target,
                                                             bool mustBeHittable);
    foundation::Result<void> pickFile(const std::string& path);
    foundation::Result<void> swipeScreen(const std::string& direction);
    foundation::Result<void> expectScreen(const std::string& identifier);
    // Waits until the target has left the screen (a progress overlay, say).
    foundation::Result<void> expectGone(const TourTarget& target);
    // Waits until the collection view holds at least `count` items.
    foundation::Result<void> expectItems(const TourTarget& target, int count);
    bool waitFor(const std::function<bool()>& condition);
    void letAnimationsFinish();

    ui::Driver& m_driver;
    TourSettings m_settings;
    std::vector<TourScreenshot> m_screenshots;
    std::vector<std::string> m_stepsSinceScreenshot;
};
