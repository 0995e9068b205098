//===- shell/ApplicationLaunch.h - Starting the application's interface -----===//
//
// What the entry point of the application does: launch with the application
// delegate and the scene manifest (configuration "Default Configuration" →
// the scene delegate class and the storyboard "Main"), which connects the
// scene, makes its window key and visible and activates it. The window and the
// tour both start the application this way.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

foundation::Result<void> launchApplication();
