// The velmora executable.
#include "platform/backend/BackendCore.h"
#include "platform/foundation/Home.h"
#include "shell/CommandLine.h"
#include "shell/DemoRun.h"

#include <iostream>

int main(int argc, char** argv) {
    const auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.commandLine) {
        std::cerr << "velmora: " << parsed.error << "\n" << commandLineUsage;
        return 2;
    }
    const auto& commandLine = *parsed.commandLine;
    if (commandLine.home)
        foundation::setHomeDirectory(*commandLine.home);
    backend::BackendCore::configure();
    return runDemo(commandLine.samplesFolder, commandLine.outputFolder);
}
