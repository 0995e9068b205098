/*
 * Answers the command lines the program need not start for, writes the text for each, and returns
 * an exit status. It returns none for the window and run requests, which the caller then carries
 * out.
 */
#include "shell/ImmediateAnswers.h"

#include "platform/foundation/Bundle.h"
#include "shell/CommandLine.h"

namespace {

std::string versionText() {
    // A missing Info value, or one that is not a string, still gives a line of text rather than an
    // error, so `--version` always exits 0.
    const auto version = foundation::Bundle::main().infoValue("CFBundleShortVersionString");
    if (!version || !version->is_string())
        return "velmora (version unknown: the bundle has no Info.json)";
    return "velmora " + version->get<std::string>();
}

} // namespace

std::optional<int> shell::answerImmediately(const std::vector<std::string>& arguments,
                                            std::ostream& out, std::ostream& err) {
    const auto parsed = shell::parseCommandLine(arguments);
    if (!parsed) {
        err << "velmora: " << parsed.error().message << "\n" << commandLineUsage;
        return 2;
    }
    switch (parsed.value().request) {
    case CommandLine::Request::showUsage:
        out << commandLineUsage;
        return 0;
    case CommandLine::Request::showVersion:
        out << versionText() << "\n";
        return 0;
    // Both requests fall through to none: only the program itself can serve them.
    case CommandLine::Request::window:
    case CommandLine::Request::run:
        break;
    }
    return std::nullopt;
}
