//===- tests/shell/ShellTestApp.h - A small application for the shell ------===//
//
// Home ("Open editor", "Ask", "Pick") → Editor (a slider #strength whose value
// a label shows, a "Covered" button under a panel). "Ask" presents an alert
// with "Yes" and "No" that sets Home's answer label; "Pick" presents the image
// picker and shows the picked file's name. Launched through the application
// with its own scene delegate, which records the scene's callbacks.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <string>
#include <vector>

namespace shelltest {

// The scene callbacks so far: "connect", "foreground", "active", "resign", "background",
// "disconnect".
std::vector<std::string>& sceneEvents();

// Registers the storyboard and launches the application with it.
foundation::Result<void> launchTestApp();

} // namespace shelltest
