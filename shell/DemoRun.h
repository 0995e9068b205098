//===- shell/DemoRun.h - The scripted demo session --------------------------===//
//
// Takes every photograph of a folder along the program's picture road as far as
// it is built: brought upright and handed over as an editor receives it, kept
// under the editor's 6 MiB limit, and reduced to the editor's working copy. Each
// stage is written into the output folder so a person can look at it, beside a
// contact sheet of every catalogue filter on the working copies of every
// photograph that went through ("contact-sheet.png"; the console says where).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>

// Answers the process exit status: 0 when every photograph went through and the
// contact sheet was written; 1 otherwise (a missing or empty samples folder is
// reported and changes nothing).
int runDemo(const std::filesystem::path& samplesFolder, const std::filesystem::path& outputFolder);
