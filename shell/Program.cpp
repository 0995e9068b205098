/*
 * Runs the program for one command line. It first lets the immediate answers respond; then it
 * checks the folders and sets the home. Next it configures the backend and the cameras. Finally it
 * hands over to the window, a demo or a tour, whose status is returned.
 */
#include "shell/Program.h"

#include "platform/backend/BackendCore.h"
#include "platform/components/desktop/DesktopShareActivities.h"
#include "platform/foundation/Home.h"
#include "platform/media/CameraConfiguration.h"
#include "shell/CommandLine.h"
#include "shell/DemoRun.h"
#include "shell/ImmediateAnswers.h"
#include "shell/ProgramAssembly.h"
#include "shell/TourRun.h"
#include "shell/WindowRun.h"

int shell::runProgram(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    if (const auto answered = shell::answerImmediately(arguments, out, err))
        return *answered;
    // Cannot hold an error here: every line that fails to parse was answered, with status 2, by
    // `answerImmediately`.
    const CommandLine commandLine = shell::parseCommandLine(arguments).value();
    if (auto folders = shell::checkFolders(commandLine); !folders) {
        err << "velmora: " << folders.error().message << "\n";
        return 1;
    }
    // The home is chosen before the backend and the cameras are configured.
    if (commandLine.home)
        foundation::setHomeDirectory(*commandLine.home);
    backend::BackendCore::configure();
    media::installConfiguredCameras();
    // The window request never reaches the demo or the tour, and only the tour installs the
    // desktop share activities below.
    if (commandLine.request == CommandLine::Request::window)
        return shell::runWindow(launchVelmora, err);
    if (commandLine.isDemo())
        return shell::runDemo(commandLine.samplesFolder, commandLine.outputFolder);
    // A tour's share sheets offer what the window's would.
    components::installDesktopShareActivities();
    return shell::runTourFile(
        {commandLine.script, commandLine.samplesFolder, commandLine.outputFolder}, launchVelmora);
}
