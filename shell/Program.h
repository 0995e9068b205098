//===- shell/Program.h - What the executable does with its arguments -------===//
//
// The whole of `velmora` but the process boundary, so tests can run it: usage
// and version go to `out` with status 0; a line that does not parse gets the
// reason and the usage on `err` with status 2; folders that cannot serve get the
// reason on `err` with status 1; otherwise the home folder is chosen, the
// backend configured and the scripted session run (its status is the answer).
// Messages on `err` start with "velmora: ".
//
//===----------------------------------------------------------------------===//
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace shell {

int runProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace shell
