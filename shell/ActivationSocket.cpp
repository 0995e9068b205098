/*
 * Runs a per-user activation handshake over a Unix stream socket. The listener binds, accepts and
 * reads without blocking, while askToActivate connects, sends the request line and waits up to two
 * seconds for the answer line. Both ends build their address with addressOf and check the peer's
 * user id through SO_PEERCRED before believing anything. Accepted connections whose request has
 * not fully arrived wait in m_waiting, and takeRequests serves those first, then accepts new ones.
 * listen uses askToActivate to tell a live listener from a leftover file, and the destructor
 * closes every descriptor and removes that file.
 */
#include "shell/ActivationSocket.h"

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Home.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using foundation::Error;
using foundation::ErrorKind;

namespace {

// The request is a complete line, and a connection's bytes must stay a prefix of it to be kept.
constexpr std::string_view request = "activate\n";
constexpr std::string_view answer = "ok\n";
// This is how long a client waits in poll for the listener's answer.
constexpr int answerTimeoutMs = 2000;

// Reads errno at the moment of the call, so callers build the message before anything else that
// can overwrite errno.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

foundation::Result<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto text = path.string();
    // sun_path must also hold the terminating NUL. On Linux it is 108 bytes, so a path of at most
    // 107 characters fits.
    if (text.size() >= sizeof address.sun_path)
        return Error{ErrorKind::invalidInput,
                     "the socket path " + text + " is too long for a Unix socket"};
    // Copies size + 1 bytes so the NUL from c_str() comes along.
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// The user id of the process at the other end of a connected socket.
foundation::Result<uid_t> peerUser(int descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return Error{ErrorKind::io, systemError("cannot tell who is at the other end")};
    return credentials.uid;
}

// The folder, made 0700 if missing, when it is a real folder of this user
// that nobody else can enter.
foundation::Result<std::filesystem::path> privateFolder(const std::filesystem::path& folder) {
    // An existing entry (EEXIST) is not an error here, because the checks below decide whether it
    // can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Error{ErrorKind::io, systemError("cannot make " + folder.string())};
    struct stat status {};
    // Uses lstat so that a symbolic link is not followed: a link to a folder fails the S_ISDIR
    // test below.
    if (::lstat(folder.c_str(), &status) != 0)
        return Error{ErrorKind::io, systemError("cannot inspect " + folder.string())};
    if (!S_ISDIR(status.st_mode))
        return Error{ErrorKind::permissionDenied, folder.string() + " is not a folder"};
    if (status.st_uid != ::getuid())
        return Error{ErrorKind::permissionDenied, folder.string() + " belongs to another user"};
    // Any group or other permission bit forces a chmod to 0700. For example, 0755 & 077 is 055,
    // which is not zero.
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return Error{ErrorKind::permissionDenied,
                     systemError("cannot close " + folder.string() + " to other users")};
    return folder;
}

// FNV-1a: stable from build to build, so every program finds the same name.
std::string nameOf(const std::filesystem::path& home) {
    // These are the 64-bit FNV-1a start value and multiplier, applied byte by byte over the path
    // text.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char byte : home.string()) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    // Holds 16 hex digits plus the NUL, so a name looks like "home-" followed by 16 hex digits and
    // ".socket".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("home-") + text + ".socket";
}

} // namespace

foundation::Result<std::filesystem::path> shell::activationSocketFolder() {
    // The runtime folder is used only when it is set and absolute (it starts with '/'). Otherwise
    // a folder under /tmp named with the uid is used.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return privateFolder(std::filesystem::path(runtime) / "velmora");
    return privateFolder("/tmp/velmora-" + std::to_string(::getuid()));
}

foundation::Result<std::filesystem::path> shell::activationSocketPath() {
    const auto folder = VELMORA_TRY(shell::activationSocketFolder());
    std::error_code ignored;
    // Resolving links and ".." makes two spellings of the same home map to one socket name. If
    // resolution fails it returns an empty path, and the raw home is used instead.
    auto home = std::filesystem::weakly_canonical(foundation::homeDirectory(), ignored);
    if (home.empty())
        home = foundation::homeDirectory();
    return folder / nameOf(home);
}

foundation::Result<std::unique_ptr<ActivationListener>>
ActivationListener::listen(const std::filesystem::path& socketPath, uid_t expectedUser) {
    const auto address = VELMORA_TRY(addressOf(socketPath));
    // A non-blocking listener makes accept4 return EAGAIN when nothing is pending, which ends
    // acceptWaiting's loop.
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return Error{ErrorKind::io, systemError("cannot make a socket")};
    auto bindTo = [&] {
        return ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    bool bound = bindTo();
    // A bind that fails with EADDRINUSE probes the existing file. If a listener of the expected
    // user answers, it has just been asked to activate, the file stays, and this listen fails.
    if (!bound && errno == EADDRINUSE && !shell::askToActivate(socketPath, expectedUser)) {
        // Nobody of ours listens there any more: the file is a leftover.
        ::unlink(socketPath.c_str());
        bound = bindTo();
    }
    if (!bound || ::listen(descriptor, SOMAXCONN) != 0) {
        // The error kind and message are taken before close, which may change errno.
        const auto kind = errno == EADDRINUSE ? ErrorKind::busy : ErrorKind::io;
        const auto message = systemError("cannot listen on " + socketPath.string());
        ::close(descriptor);
        return Error{kind, message};
    }
    return std::unique_ptr<ActivationListener>(
        new ActivationListener(descriptor, socketPath, expectedUser));
}

// Removing the file lets the next listener bind without probing a leftover.
ActivationListener::~ActivationListener() {
    for (const auto& connection : m_waiting)
        ::close(connection.descriptor);
    ::close(m_descriptor);
    ::unlink(m_path.c_str());
}

void ActivationListener::acceptWaiting(bool& asked) {
    // Accepts until the queue is empty or a real error occurs. EINTR and ECONNABORTED only retry.
    for (;;) {
        const int descriptor =
            ::accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        const auto user = peerUser(descriptor);
        Connection connection{descriptor, dispatch::now(), {}};
        // A request usually arrives with its connection: answered at once.
        if (!user || user.value() != m_expectedUser || serve(connection, asked)) {
            ::close(descriptor);
            continue;
        }
        m_waiting.push_back(std::move(connection));
        // The 17th waiting connection pushes out the oldest, so at most 16 stay open.
        if (m_waiting.size() > maximumWaitingConnections) {
            ::close(m_waiting.front().descriptor);
            m_waiting.pop_front();
        }
    }
}

bool ActivationListener::serve(Connection& connection, bool& asked) {
    char buffer[16];
    // Keeps reading while the received bytes are a strict prefix of the request. For example,
    // "act" waits for a later call, and "ivate\n" then completes it.
    for (;;) {
        const auto count = ::recv(connection.descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        // The peer closed before completing the request.
        if (count == 0)
            return true;
        connection.received.append(buffer, static_cast<std::size_t>(count));
        // Any byte that breaks the prefix refuses the connection, and so does data beyond the
        // newline in the same read.
        if (!request.starts_with(connection.received))
            return true;
        if (connection.received == request) {
            asked = true;
            // The answer is sent once, without blocking and without SIGPIPE, and its result is
            // ignored, so a failed send still counts as a request.
            [[maybe_unused]] const auto sent = ::send(connection.descriptor, answer.data(),
                                                      answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            return true;
        }
    }
}

bool ActivationListener::takeRequests() {
    bool asked = false;
    // One timestamp is used for the whole pass. A connection older than requestPatienceSeconds (2)
    // is dropped even if it is still incomplete.
    const double now = dispatch::now();
    for (auto connection = m_waiting.begin(); connection != m_waiting.end();) {
        if (serve(*connection, asked) || now - connection->since >= requestPatienceSeconds) {
            ::close(connection->descriptor);
            connection = m_waiting.erase(connection);
        } else {
            ++connection;
        }
    }
    // New connections are accepted after the sweep and served at once inside acceptWaiting, so
    // none is read twice in one call.
    acceptWaiting(asked);
    return asked;
}

foundation::Result<void> shell::askToActivate(const std::filesystem::path& socketPath,
                                              uid_t expectedUser) {
    const auto address = VELMORA_TRY(addressOf(socketPath));
    // This client socket blocks, unlike the listener's, so connect and send complete before poll
    // waits for the reply.
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return Error{ErrorKind::io, systemError("cannot make a socket")};
    // Every failure after the socket exists goes through this helper, so the descriptor is closed
    // on each error path.
    const auto closing = [descriptor](Error error) {
        ::close(descriptor);
        return error;
    };
    // Refused connections, short sends and missing or wrong replies are all reported as this
    // notFound error.
    const Error nobody{ErrorKind::notFound, "no running program listens at " + socketPath.string()};
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return closing(nobody);
    const auto user = peerUser(descriptor);
    if (!user)
        return closing(user.error());
    if (user.value() != expectedUser)
        return closing(Error{ErrorKind::permissionDenied,
                             "the socket " + socketPath.string() + " is held by another user"});
    // MSG_NOSIGNAL turns a listener that has gone away into a send error instead of SIGPIPE.
    if (::send(descriptor, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return closing(nobody);
    std::string reply(8, '\0');
    pollfd ready{descriptor, POLLIN, 0};
    // A single read follows poll. A timeout or poll error gives -1, and only the bytes read are
    // compared with "ok\n".
    const auto got = ::poll(&ready, 1, answerTimeoutMs) == 1
                         ? ::read(descriptor, reply.data(), reply.size())
                         : -1;
    if (got <= 0 || reply.substr(0, std::size_t(got)) != answer)
        return closing(nobody);
    ::close(descriptor);
    return {};
}
