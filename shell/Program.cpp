#include "shell/Program.h"

#include "platform/backend/BackendCore.h"
#include "platform/components/desktop/DesktopShareActivities.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Home.h"
#include "platform/media/CameraConfiguration.h"
#include "shell/CommandLine.h"
#include "shell/DemoRun.h"
#include "shell/ProgramAssembly.h"
#include "shell/TourRun.h"
#include "shell/WindowRun.h"

namespace {

std::string versionText() {
    const auto version = foundation::Bundle::main().infoValue("CFBundleShortVersionString");
    if (!version || !version->is_string())
        return "velmora (version unknown: the bundle has no Info.json)";
    return "velmora " + version->get<std::string>();
}

} // namespace

int shell::runProgram(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    const auto parsed = shell::parseCommandLine(arguments);
    if (!parsed) {
        err << "velmora: " << parsed.error().message << "\n" << commandLineUsage;
        return 2;
    }
    const CommandLine& commandLine = parsed.value();
    switch (commandLine.request) {
    case CommandLine::Request::showUsage:
        out << commandLineUsage;
        return 0;
    case CommandLine::Request::showVersion:
        out << versionText() << "\n";
        return 0;
    case CommandLine::Request::window:
    case CommandLine::Request::run:
        break;
    }
    if (auto folders = shell::checkFolders(commandLine); !folders) {
        err << "velmora: " << folders.error().message << "\n";
        return 1;
    }
    if (commandLine.home)
        foundation::setHomeDirectory(*commandLine.home);
    backend::BackendCore::configure();
    media::installConfiguredCameras();
    if (commandLine.request == CommandLine::Request::window)
        return shell::runWindow(launchVelmora, err);
    if (commandLine.isDemo())
        return shell::runDemo(commandLine.samplesFolder, commandLine.outputFolder);
    // A tour's share sheets offer what the window's would.
    components::installDesktopShareActivities();
    return shell::runTourFile(
        {commandLine.script, commandLine.samplesFolder, commandLine.outputFolder}, launchVelmora);
}
