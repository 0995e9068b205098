//===- shell/WindowRun.h - `velmora`: the program in its desktop window -----===//
//
// Opens the window (DesktopWindow.h), launches the application into it, shows
// the first frame and runs until the person closes the window. One window a
// home: when one is already open there, it is brought to the front instead
// (ActivationSocket.h) and this run ends at once. The window listens for the
// share tool, and a picture dropped where no image picker is shown is handed
// over as a share is. Web addresses the program opens go to the browser
// (DesktopURLOpener.h) and share sheets offer the desktop's activities
// (DesktopShareActivities.h). Without a display it says so on `err` ("velmora: no
// display to open a window on (…)") and answers 1, starting nothing.
//
// With VELMORA_EXIT_AFTER_FIRST_FRAME set (non-empty) the run ends as soon as
// the first frame is on the window: what the start-up benchmark times as a
// whole process (bench/shell/startup).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "shell/TourRun.h"

#include <ostream>

namespace shell {

int runWindow(const ApplicationLauncher& launch, std::ostream& err);

} // namespace shell
