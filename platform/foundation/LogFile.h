//===- platform/foundation/LogFile.h - Append-only files under Logs/ -------===//
//
// The console log, the crash trail and the analytics events are files in the
// home's Logs/ folder that only ever grow. A line is appended in one write with
// O_APPEND, so lines from several threads or processes never interleave. A log
// that cannot be written is skipped: records never stop the program.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string_view>

namespace foundation {

// Appends `line` and a line feed to Logs/<fileName> under the home.
void appendLogLine(std::string_view fileName, std::string_view line);

} // namespace foundation
