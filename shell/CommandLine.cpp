#include "shell/CommandLine.h"

#include <algorithm>

using foundation::Error;
using foundation::ErrorKind;

const char* const commandLineUsage =
    "usage: velmora [--home DIR] --script demo --samples DIR --out DIR\n"
    "       velmora --help | --version\n"
    "  --home DIR     keep the run's files (documents, preferences, logs) under DIR\n"
    "  --script NAME  run a scripted session: \"demo\" takes each sample photograph\n"
    "                 through the picture pipeline and draws a contact sheet of\n"
    "                 every filter on them\n"
    "  --samples DIR  the photographs to work on\n"
    "  --out DIR      where the pictures are written\n"
    "  --help, -h     show this text\n"
    "  --version      show the program's version\n";

namespace {

bool contains(const std::vector<std::string>& arguments, std::string_view word) {
    return std::ranges::find(arguments, word) != arguments.end();
}

Error invalid(std::string message) {
    return Error{ErrorKind::invalidInput, std::move(message)};
}

// An error when `folder` exists but is not a folder.
foundation::Result<void> folderOrAbsent(const std::filesystem::path& folder, const char* role) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return invalid(std::string("the ") + role + " " + folder.string() +
                       " is a file, not a folder");
    return {};
}

} // namespace

foundation::Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    if (contains(arguments, "--help") || contains(arguments, "-h")) {
        line.request = CommandLine::Request::showUsage;
        return line;
    }
    if (contains(arguments, "--version")) {
        line.request = CommandLine::Request::showVersion;
        return line;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (i + 1 >= arguments.size())
            return invalid("missing value after " + flag);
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
            return invalid("unknown argument " + flag);
    }
    if (line.script != "demo")
        return invalid(line.script.empty() ? "no --script given" : "unknown script " + line.script);
    if (line.samplesFolder.empty() || line.outputFolder.empty())
        return invalid("--samples and --out are required");
    return line;
}

foundation::Result<void> checkFolders(const CommandLine& commandLine) {
    if (commandLine.home)
        VELMORA_TRY(folderOrAbsent(*commandLine.home, "home folder"));
    std::error_code error;
    if (!std::filesystem::exists(commandLine.samplesFolder, error))
        return Error{ErrorKind::notFound,
                     "the samples folder " + commandLine.samplesFolder.string() + " is missing"};
    if (!std::filesystem::is_directory(commandLine.samplesFolder, error))
        return invalid("the samples folder " + commandLine.samplesFolder.string() +
                       " is a file, not a folder");
    return folderOrAbsent(commandLine.outputFolder, "output folder");
}
