/*
 * Gives the build tools their two ways out. A wrong command line prints the error with the usage
 * and returns 2. Otherwise the work runs under a temporary home that is deleted afterwards, and
 * the result is 0 or 1.
 */
#include "tools/ToolRun.h"

#include "platform/foundation/Home.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

int refuseCommandLine(std::string_view tool, const foundation::Error& error,
                      std::string_view usage) {
    std::fprintf(stderr, "%.*s: %s\nusage: %.*s\n", static_cast<int>(tool.size()), tool.data(),
                 error.message.c_str(), static_cast<int>(usage.size()), usage.data());
    return 2;
}

int runInThrowAwayHome(std::string_view tool,
                       const std::function<foundation::Result<void>()>& work) {
    // The process id in the folder name keeps simultaneous runs of the same tool apart.
    const auto home = std::filesystem::temp_directory_path() /
                      ("velmora-" + std::string(tool) + "-" + std::to_string(getpid()));
    foundation::setHomeDirectory(home);
    const auto done = work();
    // Cleanup errors are ignored, so the exit status reflects only the work. The folder is removed
    // whether the work succeeded or not.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (!done) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(),
                     done.error().message.c_str());
        return 1;
    }
    return 0;
}
