/*
 * Turns the argument list into a CommandLine and then checks the named paths on disk.
 * parseCommandLine looks for help and version flags anywhere first, then reads strict "--flag
 * value" pairs and enforces which flags go together for the window, the demo and a tour.
 * checkFolders runs next, on a parsed line, and tests only existence and kind, never creating
 * anything.
 */
#include "shell/CommandLine.h"

#include <algorithm>

using foundation::Error;
using foundation::ErrorKind;

const char* const commandLineUsage =
    "usage: velmora [--home DIR]\n"
    "       velmora [--home DIR] --script demo --samples DIR --out DIR\n"
    "       velmora [--home DIR] --script FILE [--samples DIR] --out DIR\n"
    "       velmora --help | --version\n"
    "  (no --script)  open the program's window\n"
    "  --home DIR     keep the run's files (documents, preferences, logs) under DIR\n"
    "  --script demo  take each sample photograph through the picture pipeline and\n"
    "                 draw a contact sheet of every filter on them\n"
    "  --script FILE  run the tour of the interface written in FILE, headless, with\n"
    "                 a screenshot per \"screenshot\" step and an index page\n"
    "  --samples DIR  the photographs to work on\n"
    "  --out DIR      where the pictures are written\n"
    "  --help, -h     show this text\n"
    "  --version      show the program's version\n";

namespace {

// Matches whole arguments only, so "--help=x" does not count.
bool contains(const std::vector<std::string>& arguments, std::string_view word) {
    return std::ranges::find(arguments, word) != arguments.end();
}

bool isValueFlag(std::string_view flag) {
    return flag == "--home" || flag == "--script" || flag == "--samples" || flag == "--out";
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

foundation::Result<CommandLine> shell::parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Help wins over everything, even over invalid arguments elsewhere in the list.
    if (contains(arguments, "--help") || contains(arguments, "-h")) {
        line.request = CommandLine::Request::showUsage;
        return line;
    }
    if (contains(arguments, "--version")) {
        line.request = CommandLine::Request::showVersion;
        return line;
    }
    // Each step consumes a flag and its value. A repeated flag keeps the last value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // For example, "-v" gives "unknown option -v", while "photos" gives "unexpected argument
        // photos".
        if (!isValueFlag(flag))
            return invalid(flag.starts_with("-")
                               ? "unknown option " + flag
                               : "unexpected argument " + flag + " (options come as --name VALUE)");
        // A flag in last position has no value. For example, ["--out"] fails here.
        if (i + 1 >= arguments.size())
            return invalid("missing value after " + flag);
        const std::string& value = arguments[++i];
        if (flag == "--home")
            line.home = value;
        else if (flag == "--script")
            line.script = value;
        else if (flag == "--samples")
            line.samplesFolder = value;
        else
            line.outputFolder = value;
    }
    // Without a script the window opens, and the samples and output flags are rejected because
    // only runs with a script use them.
    if (line.script.empty()) {
        if (!line.samplesFolder.empty() || !line.outputFolder.empty())
            return invalid("--samples and --out go with --script");
        line.request = CommandLine::Request::window;
        return line;
    }
    // The demo needs both folders, while a tour needs only the output folder and may omit samples.
    if (line.isDemo() && (line.samplesFolder.empty() || line.outputFolder.empty()))
        return invalid("--samples and --out are required");
    if (line.outputFolder.empty())
        return invalid("--out is required");
    return line;
}

foundation::Result<void> shell::checkFolders(const CommandLine& commandLine) {
    // The home folder may be absent, but if it exists it must be a folder.
    if (commandLine.home)
        VELMORA_TRY(folderOrAbsent(*commandLine.home, "home folder"));
    std::error_code error;
    // Window runs use no script, samples or output, so nothing else is checked.
    if (commandLine.request == CommandLine::Request::window)
        return {};
    // With an error code, these tests return false instead of throwing when the path cannot be
    // inspected.
    if (!commandLine.isDemo() && std::filesystem::is_directory(commandLine.script, error))
        return invalid("the tour " + commandLine.script + " is a folder, not a file");
    if (!commandLine.isDemo() && !std::filesystem::is_regular_file(commandLine.script, error))
        return Error{ErrorKind::notFound, "the tour " + commandLine.script + " is missing"};
    // A tour without samples checks only its output folder.
    if (!commandLine.isDemo() && commandLine.samplesFolder.empty())
        return folderOrAbsent(commandLine.outputFolder, "output folder");
    // Samples must already exist as a folder, unlike the output and home folders, which may be
    // absent.
    if (!std::filesystem::exists(commandLine.samplesFolder, error))
        return Error{ErrorKind::notFound,
                     "the samples folder " + commandLine.samplesFolder.string() + " is missing"};
    if (!std::filesystem::is_directory(commandLine.samplesFolder, error))
        return invalid("the samples folder " + commandLine.samplesFolder.string() +
                       " is a file, not a folder");
    return folderOrAbsent(commandLine.outputFolder, "output folder");
}
