/*
 * Points the main bundle at an installed prefix's share folder, but only when no environment
 * choice or adjacent bundle exists.
 */
#include "shell/BundleLocation.h"

#include "platform/foundation/Bundle.h"

#include <cstdlib>

std::filesystem::path installedBundleFolder(const std::filesystem::path& executableFolder) {
    // For example, /usr/local/bin gives /usr/local/share/velmora/bundle.
    return executableFolder.parent_path() / "share" / "velmora" / "bundle";
}

void useInstalledBundleWhenThere() {
    // A non-empty variable means the platform's choice stands. An empty one is ignored.
    if (const char* chosen = std::getenv("VELMORA_BUNDLE_DIR"); chosen && *chosen)
        return;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const auto folder = executable.parent_path();
    // A bundle/ folder beside the executable is left for the platform to find. On error,
    // is_directory gives false.
    if (std::filesystem::is_directory(folder / "bundle", error))
        return;
    const auto installed = installedBundleFolder(folder);
    if (std::filesystem::is_directory(installed, error))
        foundation::Bundle::setMainBundleDirectory(installed);
}
