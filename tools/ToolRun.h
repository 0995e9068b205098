//===- tools/ToolRun.h - How a build tool starts and ends ------------------===//
//
// The tools run the program's engine, which writes console lines into its home
// folder: they run their work in a throw-away home, never a person's, and
// answer the exit status the build reads (0 done, 1 failed, 2 a wrong command
// line), with "<tool>: <what went wrong>" on standard error.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <functional>
#include <string_view>

// Prints the error and the tool's usage line; answers 2.
int refuseCommandLine(std::string_view tool, const foundation::Error& error,
                      std::string_view usage);

// Runs `work` in a fresh throw-away home, removed afterwards; answers 0, or
// prints the error and answers 1.
int runInThrowAwayHome(std::string_view tool,
                       const std::function<foundation::Result<void>()>& work);
