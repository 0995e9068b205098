//===- shell/ProgramAssembly.h - The program put together and started -------===//
//
// The application's storyboard "Main" holds the shell's screens; the other
// screens (the editors, the album, the share screen, ...) join it here, where
// the program is put together, before the application launches with its
// delegate and scene manifest: launch, then the scene connects, its window
// becomes key and visible and the scene becomes active. The window and the
// tour both start the program this way.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

namespace shell {

foundation::Result<void> launchVelmora();

} // namespace shell
