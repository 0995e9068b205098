//===- shell/ActivationSocket.h - "Come to the front" between processes -----===//
//
// A running window listens on a Unix socket; another process of the same user
// (the share tool, or a second `velmora`) connects and sends "activate"; the
// listener answers "ok" and reports the request, and the window comes to the
// front with its scene made active again.
//
// Where. The socket lives in the user's private runtime folder:
// $XDG_RUNTIME_DIR/velmora, else /tmp/velmora-<uid>. The folder is made with
// mode 0700 and used only when it is a real folder (not a link) owned by the
// user and closed to everyone else; otherwise there is no socket, and the
// error says why. Each home folder has its own socket there, named after the
// home's path, so one window a home still holds.
//
// Whom to trust. Both ends check the other's user id on the connection
// (SO_PEERCRED): a listener answers only processes of the expected user, and
// a client believes only a listener of that user. The expected user is the
// process's own unless a test gives another.
//
// Never waiting. `takeRequests` accepts and reads without blocking: a
// connection is kept between calls until its request is complete, and one
// that has said nothing useful for `requestPatienceSeconds` on the dispatch
// clock is dropped, as are the oldest beyond `maximumWaitingConnections`.
//
// A socket file that no process listens on (left by a run that crashed) is
// replaced by the next listener; closing the listener removes its file at once.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace shell {

// The private folder for the program's sockets, made if missing; an error
// (`permissionDenied`) when the place exists but is not safely the user's.
foundation::Result<std::filesystem::path> activationSocketFolder();

// The socket of the current home folder.
foundation::Result<std::filesystem::path> activationSocketPath();

} // namespace shell

class ActivationListener {
public:
    static constexpr double requestPatienceSeconds = 2;
    static constexpr std::size_t maximumWaitingConnections = 16;

    static foundation::Result<std::unique_ptr<ActivationListener>>
    listen(const std::filesystem::path& socketPath, uid_t expectedUser = ::getuid());
    ~ActivationListener();
    ActivationListener(const ActivationListener&) = delete;
    ActivationListener& operator=(const ActivationListener&) = delete;

    // Answers the requests that have arrived, without blocking; true when one
    // asked to activate.
    bool takeRequests();
    // Connections accepted and not yet answered or dropped.
    std::size_t waitingConnections() const { return m_waiting.size(); }

private:
    struct Connection {
        int descriptor;
        double since;
        std::string received;
    };

    ActivationListener(int descriptor, std::filesystem::path path, uid_t expectedUser)
        : m_descriptor(descriptor), m_path(std::move(path)), m_expectedUser(expectedUser) {}
    // Accepts the new connections of the expected user, serving each at once.
    void acceptWaiting(bool& asked);
    // Reads what the connection sent; true when it is finished with (answered or refused).
    bool serve(Connection& connection, bool& asked);

    int m_descriptor;
    std::filesystem::path m_path;
    uid_t m_expectedUser;
    std::deque<Connection> m_waiting;
};

namespace shell {

// Asks the program listening at `socketPath` to activate; an error (kind
// `notFound`) when none listens or it does not answer within two seconds, and
// (`permissionDenied`) when the listener is not of the expected user.
foundation::Result<void> askToActivate(const std::filesystem::path& socketPath,
                                       uid_t expectedUser = ::getuid());

} // namespace shell
