/*
 * Finds the pictures folder by trying each source in order: XDG_PICTURES_DIR from the environment,
 * then the XDG_PICTURES_DIR line of user-dirs.dirs, then ~/Pictures, then home itself. A candidate
 * from the first two sources is used only when it names an existing directory.
 * picturesFolderFromUserDirs works on text alone, so the parsing can be checked without reading a
 * file.
 */
#include "platform/components/desktop/PicturesFolder.h"

#include "platform/foundation/Device.h"

#include <fstream>
#include <sstream>
#include <string>

namespace components {

namespace {

// Only a leading "$HOME" or "~" is replaced. For example, "$HOME/Photos" with home "/home/a"
// becomes "/home/a/Photos".
std::string expandHome(std::string value, const std::filesystem::path& home) {
    if (value.rfind("$HOME", 0) == 0)
        value = home.string() + value.substr(5);
    else if (value.rfind("~", 0) == 0)
        value = home.string() + value.substr(1);
    return value;
}

} // namespace

std::optional<std::filesystem::path> picturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // Leading spaces and tabs are skipped. Blank lines and "#" comment lines are ignored.
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        // The key must open the trimmed line. The first matching line decides the result, and
        // later ones are never read.
        if (line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        // Surrounding double quotes are stripped, so `XDG_PICTURES_DIR="$HOME/Photos"` yields
        // `$HOME/Photos`.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // An empty value answers "none" at once rather than looking at later lines.
        if (value.empty())
            return std::nullopt;
        return std::filesystem::path(expandHome(value, home));
    }
    return std::nullopt;
}

std::filesystem::path picturesFolder() {
    using foundation::Device;
    // Without HOME, "/" serves as the home folder for every fallback below.
    const std::filesystem::path home = Device::environmentValue("HOME").value_or("/");
    // The error code keeps is_directory from throwing. A check that fails counts as "not a
    // directory", and the next source is tried.
    std::error_code error;
    if (const auto fromEnvironment = Device::environmentValue("XDG_PICTURES_DIR")) {
        const std::filesystem::path folder = expandHome(*fromEnvironment, home);
        if (std::filesystem::is_directory(folder, error))
            return folder;
    }
    const std::filesystem::path config =
        Device::environmentValue("XDG_CONFIG_HOME").value_or((home / ".config").string());
    std::ifstream file(config / "user-dirs.dirs");
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        const auto folder = picturesFolderFromUserDirs(text.str(), home);
        if (folder && std::filesystem::is_directory(*folder, error))
            return *folder;
    }
    if (std::filesystem::is_directory(home / "Pictures", error))
        return home / "Pictures";
    return home;
}

} // namespace components
