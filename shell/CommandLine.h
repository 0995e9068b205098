//===- shell/CommandLine.h - The executable's arguments ---------------------===//
//
// `velmora --help` (or -h) and `velmora --version` answer at once, whatever else
// the line holds. Otherwise each of --home, --script, --samples and --out takes
// a value, and any other word is refused by name. Without --script the
// program opens its window. "--script demo" needs "--samples" and "--out";
// "--script FILE" runs the tour in FILE (TourScript.h) and needs "--out" for
// its screenshots, "--samples" being where its relative picture files start
// (the tour's own folder when not given). `checkFolders` then makes sure the
// files and folders named can serve before anything is written: the samples
// folder and the tour must exist, and the home and output folders must be
// folders when they exist (they are made later when they do not).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    enum class Request {
        window,      // the program in its desktop window
        run,         // the scripted session named by `script`
        showUsage,   // --help, -h
        showVersion, // --version
    };
    Request request = Request::run;
    std::optional<std::filesystem::path> home;
    std::string script; // "demo", or the file of a tour
    bool isDemo() const { return script == "demo"; }
    std::filesystem::path samplesFolder; // photographs the run works on
    std::filesystem::path outputFolder;  // where the run writes its pictures
};

namespace shell {

// The parsed arguments, or an error (kind `invalidInput`) for the person who
// typed them.
foundation::Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments);

// Whether the folders of a run can serve; the error names the folder and says
// what is wrong with it (missing, or a file where a folder belongs).
foundation::Result<void> checkFolders(const CommandLine& commandLine);

} // namespace shell

extern const char* const commandLineUsage;
