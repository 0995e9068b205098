// The velmora executable.
#include "shell/Program.h"

#include <iostream>

int main(int argc, char** argv) {
    return runProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
