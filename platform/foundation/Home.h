//===- platform/foundation/Home.h - The folder a run keeps its files in ----===//
//
// Everything the program keeps between runs lives under one home folder:
// Documents/, Library/Preferences/, Photos/, Logs/ and Shared/. The default is
// $XDG_DATA_HOME/velmora (or ~/.local/share/velmora); the shell's --home and the
// tests choose another with setHomeDirectory() before anything is opened.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>

namespace foundation {

std::filesystem::path homeDirectory();
void setHomeDirectory(const std::filesystem::path& folder);

// A subfolder of the home (for example "Logs"), created when missing. Answers the
// path even when it cannot be created; the caller's own write then fails visibly.
std::filesystem::path homeSubdirectory(const char* name);

} // namespace foundation
