//===- platform/components/desktop/PicturesFolder.h - Where a person keeps pictures =//
//
// The XDG pictures folder: XDG_PICTURES_DIR from the environment, else from
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), with "$HOME" expanded;
// else ~/Pictures when it exists; else the home folder itself.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace components {

std::filesystem::path picturesFolder();

// The XDG_PICTURES_DIR line of a user-dirs.dirs text, with "$HOME" replaced by `home`.
std::optional<std::filesystem::path> picturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home);

} // namespace components
