// The velmora program, which the launcher (main.cpp) becomes.
#include "shell/BundleLocation.h"
#include "shell/Program.h"

#include <iostream>

int main(int argc, char** argv) {
    shell::useInstalledBundleWhenThere();
    return shell::runProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
