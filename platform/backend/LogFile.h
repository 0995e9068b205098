//===- platform/backend/LogFile.h - Append-only files under Logs/ ----------===//
#pragma once

#include <string_view>

namespace backend {

// Appends `line` and a line feed to Logs/<fileName> under the home. A log that
// cannot be written is skipped: records never stop the program.
void appendLogLine(std::string_view fileName, std::string_view line);

} // namespace backend
