/*
 * Finds the program next to the launcher and replaces the launcher's process with it, keeping the
 * same arguments.
 */
#include "shell/ProgramLauncher.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

std::filesystem::path shell::programBeside(const std::filesystem::path& launcherFolder) {
    // A launcher in /opt/v/bin gives /opt/v/libexec/velmora-program.
    return launcherFolder.parent_path() / "libexec" / "velmora-program";
}

foundation::Error shell::startProgram(char** argv) {
    std::error_code error;
    // On Linux, /proc/self/exe is a link to the running executable, so this is the launcher's own
    // file.
    const auto launcher = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return foundation::Error{foundation::ErrorKind::notFound,
                                 "cannot tell where this launcher is: " + error.message()};
    const auto program = programBeside(launcher.parent_path());
    // `program` stays alive through `execv`, so argv[0] points at valid text when the call reads
    // it.
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    // `execv` returns only on failure, with the cause in `errno`.
    return foundation::Error{foundation::ErrorKind::notFound,
                             "cannot start " + program.string() + ": " + std::strerror(errno)};
}
