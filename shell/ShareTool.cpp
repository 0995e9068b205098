/*
 * Implements `velmora-share`. It parses the arguments, hands the picture over, and then brings the
 * program to it. A running window is asked over the activation socket first. Failing that, the
 * program is started detached, but only in a desktop session; without one the tool reports that
 * the picture waits. The step that starts the program is passed in, with `startProgramBesideTool`
 * as the default.
 */
#include "shell/ShareTool.h"

#include "platform/foundation/Home.h"
#include "shell/ActivationSocket.h"
#include "shell/SharedPictureSender.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const usage = "usage: velmora-share [--home DIR] FILE\n"
                          "  shares a JPEG, PNG or WebP picture with Velmora\n";

// A variable that is set but empty counts as unset.
bool inDesktopSession() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

std::filesystem::path toolFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the tool cannot find its own path, it looks for `velmora` in the current folder.
    return error ? std::filesystem::path(".") : executable.parent_path();
}

} // namespace

foundation::Result<void> shell::startProgramBesideTool(const std::filesystem::path& home) {
    const auto program = toolFolder() / "velmora";
    const std::string programText = program.string();
    const std::string homeText = home.string();
    // `programText` and `homeText` outlive the spawn, and the list ends in a null pointer, as
    // `posix_spawn` requires.
    std::vector<char*> argv{const_cast<char*>(programText.c_str()), const_cast<char*>("--home"),
                            const_cast<char*>(homeText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's own console lines go to its log, not to the terminal of the tool.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child gets its own session, so it is not tied to the tool's terminal session.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int failed =
        posix_spawn(&child, programText.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // `posix_spawn` returns the error number itself rather than setting `errno`, so that value
    // goes to `strerror`.
    if (failed)
        return foundation::Error{foundation::ErrorKind::notFound,
                                 "cannot start " + programText + ": " + std::strerror(failed)};
    return {};
}

int shell::runShareTool(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err, const ProgramStarter& startProgram) {
    std::filesystem::path file;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            out << usage;
            return 0;
        }
        // `--home` takes the next argument. At the end of the line it has none, starts with "--",
        // and so is reported as unexpected.
        if (arguments[i] == "--home" && i + 1 < arguments.size())
            foundation::setHomeDirectory(arguments[++i]);
        else if (file.empty() && arguments[i].rfind("--", 0) != 0)
            file = arguments[i];
        else {
            err << "velmora-share: unexpected " << arguments[i] << "\n" << usage;
            return 2;
        }
    }
    if (file.empty()) {
        err << "velmora-share: no picture given\n" << usage;
        return 2;
    }
    // The picture is stored before any attempt to reach the program, so it waits even if no
    // program can be reached.
    if (auto handed = shell::sendSharedPicture(file); !handed) {
        err << "velmora-share: " << handed.error().message << "; nothing was shared\n";
        return 1;
    }
    if (const auto socket = shell::activationSocketPath();
        socket && shell::askToActivate(socket.value())) {
        out << "velmora-share: shared " << file.string() << " with Velmora\n";
        return 0;
    }
    // Without a display there is nothing to start. The picture is already stored, so this still
    // counts as success.
    if (!inDesktopSession()) {
        out << "velmora-share: " << file.string()
            << " waits for Velmora; it opens when the program next starts\n";
        return 0;
    }
    // The program gets the home set by `--home`, if one was given.
    if (auto started = startProgram(foundation::homeDirectory()); !started) {
        err << "velmora-share: " << started.error().message
            << "; the picture waits for the program's next start\n";
        return 1;
    }
    out << "velmora-share: shared " << file.string() << " with Velmora\n";
    return 0;
}
