//===- tests/platform/photos/LibraryChild.h - Another process on a library -===//
//
// Starts child/LibraryChild.cpp, the program the tests use as another process
// saving into a library, and reads what it reports.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace photos::testing {

class LibraryChild {
public:
    // `mode` is "save-until-killed" or "save-once" (which waits for letGo()).
    LibraryChild(const char* mode, const std::filesystem::path& folder) {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0)
            return;
        if (::pipe2(output, O_CLOEXEC) != 0) {
            closeBoth(input);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string program = PHOTOS_LIBRARY_CHILD;
        std::string modeArgument = mode;
        std::string folderArgument = folder.string();
        char* argv[] = {program.data(), modeArgument.data(), folderArgument.data(), nullptr};
        const bool spawned =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        if (!spawned) {
            m_pid = -1;
            ::close(input[1]);
            ::close(output[0]);
            return;
        }
        m_gate = input[1];
        m_output = ::fdopen(output[0], "r");
    }
    ~LibraryChild() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            finish();
        }
        letGo();
        if (m_output)
            std::fclose(m_output);
        std::free(m_line);
    }
    LibraryChild(const LibraryChild&) = delete;
    LibraryChild& operator=(const LibraryChild&) = delete;

    bool started() const { return m_pid > 0 && m_output; }

    void letGo() {
        if (m_gate >= 0)
            ::close(m_gate);
        m_gate = -1;
    }

    // The identifier of the next photo it reports saved; absent once it reported
    // a failure or ended.
    std::optional<std::string> nextSaved() {
        while (::getline(&m_line, &m_capacity, m_output) > 0) {
            const std::string text(m_line);
            if (text.starts_with("saved "))
                return text.substr(6, text.size() - 7);
            m_report += text;
        }
        return std::nullopt;
    }
    // What it printed other than its saves.
    const std::string& report() const { return m_report; }

    void kill() { ::kill(m_pid, SIGKILL); }
    // Waits for it to end; answers its exit status, -1 when it did not exit.
    int finish() {
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    static void closeBoth(int (&fds)[2]) {
        ::close(fds[0]);
        ::close(fds[1]);
    }

    pid_t m_pid = -1;
    int m_gate = -1;
    FILE* m_output = nullptr;
    char* m_line = nullptr;
    std::size_t m_capacity = 0;
    std::string m_report;
};

} // namespace photos::testing
