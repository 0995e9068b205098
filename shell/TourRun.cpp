/*
 * Runs one tour file from start to finish and turns the result into an exit status. Reading the
 * file, parsing it and making the output folder all come before the manual clock is installed or
 * the application launched, so a failure there returns 1 with nothing started. A TourRunner then
 * walks the tour through a driver. Its screenshots are indexed whether or not the walk failed, and
 * animations are drained both before and after the application terminates.
 */
#include "shell/TourRun.h"

#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Device.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/driver/Driver.h"
#include "shell/TourRunner.h"

namespace {

// Screenshots at the scale of a HiDPI desktop, whatever the device says.
constexpr double tourScale = 2;

} // namespace

int shell::runTourFile(const TourRunOptions& files, const ApplicationLauncher& launch) {
    auto text = foundation::readFile(files.tour);
    if (!text) {
        foundation::consolePrint("tour: " + text.error().message);
        return 1;
    }
    auto tour = shell::parseTour(text.value().asStringView(), files.tour.filename().string());
    if (!tour) {
        foundation::consolePrint("tour: " + tour.error().message);
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(files.outputFolder, error);
    if (error) {
        foundation::consolePrint("tour: cannot make " + files.outputFolder.string() + ": " +
                                 error.message());
        return 1;
    }

    // The scope lasts for the rest of the function, so the launch, every step and the termination
    // all run on tour time. The scale is set before launching so the first scene already sees it.
    dispatch::ManualClockScope clock;
    auto screen = foundation::Device::mainScreen();
    screen.scale = tourScale;
    foundation::Device::setMainScreen(screen);
    if (auto launched = launch(); !launched) {
        foundation::consolePrint("tour: the application did not start: " +
                                 launched.error().message);
        return 1;
    }
    ui::Driver driver;
    TourSettings settings;
    settings.outputFolder = files.outputFolder;
    settings.realTimeout = files.realTimeout;
    // With no files folder given, `pick-file photo.png` resolves next to the tour file itself.
    settings.filesFolder = files.filesFolder.empty() ? files.tour.parent_path() : files.filesFolder;
    TourRunner runner(driver, settings);
    const auto walked = runner.run(tour.value());
    std::optional<std::string> failure;
    if (!walked) {
        failure = walked.error().message;
        foundation::consolePrint("tour: " + *failure);
    }
    const auto index = runner.writeIndex(tour.value(), failure);
    if (index)
        foundation::consolePrint("tour: " + std::to_string(runner.screenshots().size()) +
                                 " screenshots, index at " +
                                 (files.outputFolder / "index.html").string());
    else
        foundation::consolePrint("tour: index page: " + index.error().message);
    // Transitions a failed step left running end before the application does, so that
    // nothing they hold outlives it.
    auto letAnimationsEnd = [&driver] {
        // Advances a tenth of a second per pass and gives up after about five seconds of tour
        // time, even if animations are still running.
        for (double waited = 0; ui::runningAnimationCount() > 0 && waited < 5; waited += 0.1)
            driver.advance(0.1);
    };
    letAnimationsEnd();
    ui::Application::shared().terminate();
    letAnimationsEnd();
    // A failed step or an index page that could not be written both make the status 1.
    return walked && index ? 0 : 1;
}
