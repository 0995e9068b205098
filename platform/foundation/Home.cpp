/*
 * Keeps the process's one home folder behind a mutex. It is chosen from the environment on first
 * use, unless setHomeDirectory has set it already, and subfolders are derived and created from it.
 */
#include "platform/foundation/Home.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace foundation {

namespace {

std::mutex homeMutex;
std::filesystem::path chosenHome;

std::filesystem::path defaultHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/velmora";
    return std::filesystem::temp_directory_path() / "velmora";
}

} // namespace

std::filesystem::path homeDirectory() {
    std::lock_guard lock(homeMutex);
    // The folder is chosen once and remembered, so later environment changes do not move it;
    // setting an empty path makes the next call choose again.
    if (chosenHome.empty())
        chosenHome = defaultHome();
    return chosenHome;
}

void setHomeDirectory(const std::filesystem::path& folder) {
    std::lock_guard lock(homeMutex);
    chosenHome = folder;
}

std::filesystem::path homeSubdirectory(const char* name) {
    auto folder = homeDirectory() / name;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

} // namespace foundation
