//===- shell/BundleLocation.h - Finding the bundle of an installed program ---===//
//
// In the build folder the bundle sits beside the executables (the platform
// finds it there). Installed under a prefix, the executables are in bin/ and
// the bundle in share/velmora/bundle: this points the main bundle there when
// nothing else chose one ($VELMORA_BUNDLE_DIR wins) and no bundle/ is beside
// the executable. Call it first thing in main().
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>

// The installed layout's bundle folder for an executable in `executableFolder`.
std::filesystem::path installedBundleFolder(const std::filesystem::path& executableFolder);

void useInstalledBundleWhenThere();
