//===- shell/TourRun.h - `velmora --script FILE`: a tour, headless ----------===//
//
// Reads and checks the whole tour first (a tour that does not parse changes
// nothing), then launches the application headless on a manual clock at scale
// 2, walks the tour (TourRunner.h) and writes the index page of its
// screenshots, also when a step fails. Every step is a console line; a failure
// is one more, naming the line and the step. The application is terminated at
// the end, so scenes see the background and the disconnection.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <functional>

struct TourRunOptions {
    std::filesystem::path tour;
    std::filesystem::path filesFolder; // relative pick-file paths; the tour's folder when empty
    std::filesystem::path outputFolder;
    // How long a step waits in real time for work other queues hand back.
    double realTimeout = 10;
};

// Starts the application (launch and the first scene); an error stops the run.
using ApplicationLauncher = std::function<foundation::Result<void>()>;

namespace shell {

// Answers the exit status: 0 when every step passed, 1 otherwise.
int runTourFile(const TourRunOptions& files, const ApplicationLauncher& launch);

} // namespace shell
