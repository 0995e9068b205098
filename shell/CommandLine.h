//===- shell/CommandLine.h - The executable's arguments ---------------------===//
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::optional<std::filesystem::path> home;
    std::string script;                  // the scripted run to perform ("demo")
    std::filesystem::path samplesFolder; // photographs the run works on
    std::filesystem::path outputFolder;  // where the run writes its pictures
};

// The parsed arguments, or an error text for the person who typed them.
struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const commandLineUsage;
