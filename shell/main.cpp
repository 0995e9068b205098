// The velmora launcher: answers usage and version itself, and otherwise becomes
// the program (ProgramLauncher.h).
#include "shell/BundleLocation.h"
#include "shell/ImmediateAnswers.h"
#include "shell/ProgramLauncher.h"

#include <iostream>

int main(int argc, char** argv) {
    shell::useInstalledBundleWhenThere();
    if (const auto answered = shell::answerImmediately(
            std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
        return *answered;
    const auto failure = shell::startProgram(argv);
    std::cerr << "velmora: " << failure.message << "\n";
    return 127;
}
