//===- shell/CommandLine.h - The executable's arguments ---------------------===//
//
// `velmora --help` (or -h) and `velmora --version` answer at once, whatever else
// the line holds. Otherwise every flag takes a value, "--script demo", "--samples"
// and "--out" are required, and `checkFolders` then makes sure the folders named
// can serve before anything is written: the samples folder must exist, and the
// home and output folders must be folders when they exist (they are made later
// when they do not).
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
        run,         // the scripted session named by `script`
        showUsage,   // --help, -h
        showVersion, // --version
    };
    Request request = Request::run;
    std::optional<std::filesystem::path> home;
    std::string script;                  // the scripted run to perform ("demo")
    std::filesystem::path samplesFolder; // photographs the run works on
    std::filesystem::path outputFolder;  // where the run writes its pictures
};

// The parsed arguments, or an error (kind `invalidInput`) for the person who
// typed them.
foundation::Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments);

// Whether the folders of a run can serve; the error names the folder and says
// what is wrong with it (missing, or a file where a folder belongs).
foundation::Result<void> checkFolders(const CommandLine& commandLine);

extern const char* const commandLineUsage;
