// The velmora-share executable.
#include "shell/BundleLocation.h"
#include "shell/ShareTool.h"

#include <iostream>

// Uses the installed bundle when there is one, then returns the share tool's answer as the exit
// status.
int main(int argc, char** argv) {
    shell::useInstalledBundleWhenThere();
    return shell::runShareTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
