//===- shell/ImmediateAnswers.h - What velmora answers without starting ----===//
//
// The command lines that need nothing of the program: usage and version go to
// `out` with status 0, a line that does not parse gets the reason and the usage
// on `err` with status 2. Anything else answers nothing here: the program
// itself starts (Program.h). The launcher (ProgramLauncher.h) answers these
// before the program's libraries are loaded.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace shell {

// The exit status when the line was answered here; none when the program must run.
std::optional<int> answerImmediately(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err);

} // namespace shell
