#include "shell/ActivationSocket.h"

#include "platform/foundation/Home.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using foundation::Error;
using foundation::ErrorKind;

namespace {

constexpr const char* request = "activate\n";
constexpr const char* answer = "ok\n";
constexpr int answerTimeoutMs = 2000;
// A connection that does not say what it wants soon is dropped: the window waits on it.
constexpr int requestTimeoutMs = 200;

foundation::Result<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto text = path.string();
    if (text.size() >= sizeof address.sun_path)
        return Error{ErrorKind::invalidInput,
                     "the socket path " + text + " is too long for a Unix socket"};
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

std::filesystem::path activationSocketPath() {
    return foundation::homeDirectory() / "velmora.socket";
}

foundation::Result<std::unique_ptr<ActivationListener>>
ActivationListener::listen(const std::filesystem::path& socketPath) {
    auto address = addressOf(socketPath);
    if (!address)
        return address.error();
    std::error_code ignored;
    std::filesystem::create_directories(socketPath.parent_path(), ignored);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return Error{ErrorKind::io, systemError("cannot make a socket")};
    auto bindTo = [&] {
        return ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address.value()),
                      sizeof address.value()) == 0;
    };
    bool bound = bindTo();
    if (!bound && errno == EADDRINUSE && !askToActivate(socketPath)) {
        // Nobody listens there any more: the file is a leftover.
        ::unlink(socketPath.c_str());
        bound = bindTo();
    }
    if (!bound || ::listen(descriptor, 8) != 0) {
        const auto message = systemError("cannot listen on " + socketPath.string());
        ::close(descriptor);
        return Error{errno == EADDRINUSE ? ErrorKind::busy : ErrorKind::io, message};
    }
    return std::unique_ptr<ActivationListener>(new ActivationListener(descriptor, socketPath));
}

ActivationListener::~ActivationListener() {
    ::close(m_descriptor);
    ::unlink(m_path.c_str());
}

bool ActivationListener::takeRequests() {
    bool asked = false;
    for (;;) {
        const int connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return asked;
        pollfd ready{connection, POLLIN, 0};
        char buffer[32] = {};
        if (::poll(&ready, 1, requestTimeoutMs) == 1 &&
            ::read(connection, buffer, sizeof buffer - 1) > 0 &&
            std::string_view(buffer) == request) {
            asked = true;
            [[maybe_unused]] const auto written = ::write(connection, answer, std::strlen(answer));
        }
        ::close(connection);
    }
}

foundation::Result<void> askToActivate(const std::filesystem::path& socketPath) {
    auto address = addressOf(socketPath);
    if (!address)
        return address.error();
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return Error{ErrorKind::io, systemError("cannot make a socket")};
    std::string reply(8, '\0');
    bool answered = false;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address.value()),
                  sizeof address.value()) == 0 &&
        ::write(descriptor, request, std::strlen(request)) ==
            static_cast<ssize_t>(std::strlen(request))) {
        pollfd ready{descriptor, POLLIN, 0};
        const auto got = ::poll(&ready, 1, answerTimeoutMs) == 1
                             ? ::read(descriptor, reply.data(), reply.size())
                             : -1;
        answered = got > 0 && reply.substr(0, std::size_t(got)) == answer;
    }
    ::close(descriptor);
    if (!answered)
        return Error{ErrorKind::notFound, "no running program listens at " + socketPath.string()};
    return {};
}
