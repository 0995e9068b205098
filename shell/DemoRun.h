//===- shell/DemoRun.h - The scripted demo session --------------------------===//
//
// Takes every photograph of a folder along the program's picture road as far as
// it is built: handed over as an editor receives it (upright, on white, at scale
// 1) and reduced to the sketch editor's working copy. Each stage is written into
// the output folder so a person can look at it, beside a contact sheet of every catalogue filter on
// the working copies of every photograph that went through ("contact-sheet.png"; the console says
// where).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>

namespace shell {

// Answers the process exit status: 0 when every photograph went through and the
// contact sheet was written; 1 otherwise (a missing or empty samples folder is
// reported and changes nothing).
int runDemo(const std::filesystem::path& samplesFolder, const std::filesystem::path& outputFolder);

} // namespace shell
