//===- shell/ProgramLauncher.h - The velmora command, before the program ---===//
//
// `velmora` is a small launcher: it answers what needs nothing of the program
// (usage, version, a line that does not parse: ImmediateAnswers.h) at once,
// without loading the program's hundred-odd shared libraries, and otherwise
// replaces itself with the program, `velmora-program`, given the same
// arguments. The program sits in `libexec/` beside the launcher's `bin/`
// folder, both in the build tree (`<build>/shell/velmora`,
// `<build>/libexec/velmora-program`) and installed, one level down as the
// executables are, so that it finds the bundle, the video module and the model
// trial's helper from there as they do.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>

namespace shell {

// Where the program is for a launcher in `launcherFolder`.
std::filesystem::path programBeside(const std::filesystem::path& launcherFolder);

// Replaces this process with the program, passing `argv` on (argv[0] becomes
// the program's path); answers only when that fails, with the reason.
foundation::Error startProgram(char** argv);

} // namespace shell
