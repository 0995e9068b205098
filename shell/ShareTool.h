//===- shell/ShareTool.h - `velmora-share FILE`: share a picture to Velmora --===//
//
//     velmora-share [--home DIR] FILE
//
// Hands the picture over (SharedPictureSender.h), then brings the program to it: a
// running window is asked to come to the front (ActivationSocket.h), which
// makes its scene active and so opens the share screen; otherwise, in a
// desktop session (DISPLAY or WAYLAND_DISPLAY set), `velmora` is started from
// the tool's own folder with the same home; without one the picture waits for
// the program's next start, and the tool says so.
//
// Refusals and failures are one line on `err` starting "velmora-share: ",
// ending "; nothing was shared" when nothing was written, with status 1; a
// wrong command line gets the usage with status 2.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Starts the program on the home folder (detached from the tool).
using ProgramStarter = std::function<foundation::Result<void>(const std::filesystem::path& home)>;

namespace shell {

foundation::Result<void> startProgramBesideTool(const std::filesystem::path& home);

int runShareTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 const ProgramStarter& startProgram = startProgramBesideTool);

} // namespace shell
