#include "shell/CommandLine.h"

const char* const commandLineUsage =
    "usage: velmora [--home DIR] --script demo --samples DIR --out DIR\n"
    "  --home DIR     keep the run's files (documents, preferences, logs) under DIR\n"
    "  --script NAME  run a scripted session: \"demo\" takes each sample photograph\n"
    "                 through the picture pipeline\n"
    "  --samples DIR  the photographs to work on\n"
    "  --out DIR      where the pictures are written\n";

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (i + 1 >= arguments.size())
            return {std::nullopt, "missing value after " + flag};
        const std::string& value = arguments[++i];
        if (flag == "--home")
            line.home = value;
        else if (flag == "--script")
            line.script = value;
        else if (flag == "--samples")
            line.samplesFolder = value;
        else if (flag == "--out")
            line.outputFolder = value;
        else
            return {std::nullopt, "unknown argument " + flag};
    }
    if (line.script != "demo")
        return {std::nullopt,
                line.script.empty() ? "no --script given" : "unknown script " + line.script};
    if (line.samplesFolder.empty() || line.outputFolder.empty())
        return {std::nullopt, "--samples and --out are required"};
    return {line, {}};
}
