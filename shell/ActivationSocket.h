//===- shell/ActivationSocket.h - "Come to the front" between processes -----===//
//
// A running window listens on a Unix socket in the home folder
// ("velmora.socket"). Another process (the share tool, or a second `velmora`)
// connects and sends "activate"; the listener answers "ok" and reports the
// request, and the window comes to the front with its scene made active again.
//
// A socket file that no process listens on (left by a run that crashed) is
// replaced by the next listener. A home folder whose path is too long for a
// socket address gets no listener: the error says so.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <memory>

std::filesystem::path activationSocketPath();

class ActivationListener {
public:
    static foundation::Result<std::unique_ptr<ActivationListener>>
    listen(const std::filesystem::path& socketPath);
    ~ActivationListener();
    ActivationListener(const ActivationListener&) = delete;
    ActivationListener& operator=(const ActivationListener&) = delete;

    // Answers the waiting requests without blocking; true when one asked to activate.
    bool takeRequests();

private:
    ActivationListener(int descriptor, std::filesystem::path path)
        : m_descriptor(descriptor), m_path(std::move(path)) {}
    int m_descriptor;
    std::filesystem::path m_path;
};

// Asks the program listening at `socketPath` to activate; an error (kind `notFound`)
// when none listens, or when it does not answer within two seconds.
foundation::Result<void> askToActivate(const std::filesystem::path& socketPath);
