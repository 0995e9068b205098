// The activation socket: where it lives, whom it trusts, and that no client can
// hold the window's loop.
#include "platform/dispatch/ManualClock.h"
#include "shell/ActivationSocket.h"
#include "tests/support/ScopedHome.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Fixture that points XDG_RUNTIME_DIR at the scoped home folder for each test. Afterwards it puts
// back the earlier value, or removes the variable if it had none. The home member is built before
// the constructor body runs, so runtime() already works there.
class ActivationSocketTest : public testing::Test {
protected:
    ActivationSocketTest() {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            m_savedRuntime = runtime;
        ::setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
    }
    ~ActivationSocketTest() override {
        if (m_savedRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_savedRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::path runtime() const { return home.folder(); }

    // A client that connects and then says what it is told (or nothing).
    int connectClient(const fs::path& path) {
        // A failed connect is reported, but the descriptor is still returned for the test to write
        // to and close.
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most sizeof sun_path - 1 bytes go into the zeroed address, so the path stays
        // terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(
            ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return descriptor;
    }
    static std::string answerOf(int descriptor) {
        // With a zero timeout the answer must already be there. Nothing ready, a read error or end
        // of stream all give an empty string.
        pollfd ready{descriptor, POLLIN, 0};
        // Up to seven bytes are read into a zeroed eight-byte buffer, so the result is always
        // terminated.
        char buffer[8] = {};
        if (::poll(&ready, 1, 0) != 1 || ::read(descriptor, buffer, sizeof buffer - 1) <= 0)
            return {};
        return buffer;
    }

    foundation::testing::ScopedHome home;
    std::optional<std::string> m_savedRuntime;
};

TEST_F(ActivationSocketTest, TheSocketLivesInAPrivateFolderOfTheRuntimeFolder) {
    const auto path = shell::activationSocketPath();
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_EQ(path.value().parent_path(), runtime() / "velmora");
    // lstat examines the folder entry itself, not what a link would lead to.
    struct stat status {};
    ASSERT_EQ(::lstat((runtime() / "velmora").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A folder left open to others is closed again.
    ASSERT_EQ(::chmod((runtime() / "velmora").c_str(), 0777), 0);
    ASSERT_TRUE(shell::activationSocketPath());
    ASSERT_EQ(::lstat((runtime() / "velmora").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(ActivationSocketTest, AFolderPlantedAsALinkIsNotUsed) {
    fs::create_directory(runtime() / "elsewhere");
    // The expected folder is a symlink to another folder, and the path lookup fails with
    // permissionDenied instead of using it.
    fs::create_directory_symlink(runtime() / "elsewhere", runtime() / "velmora");
    const auto path = shell::activationSocketPath();
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error().kind, foundation::ErrorKind::permissionDenied) << path.error().message;
}

TEST_F(ActivationSocketTest, EachHomeHasItsOwnSocket) {
    const auto first = shell::activationSocketPath().value();
    // A second scoped home, made while the first lives, yields a different path.
    foundation::testing::ScopedHome other;
    EXPECT_NE(shell::activationSocketPath().value(), first);
}

TEST_F(ActivationSocketTest, AListenerOfAnotherUserIsNotBelieved) {
    const auto path = shell::activationSocketPath().value();
    auto listener = ActivationListener::listen(path);
    ASSERT_TRUE(listener) << listener.error().message;
    // Seen from a client of another user, this listener is a stranger's.
    const auto asked = shell::askToActivate(path, ::getuid() + 1);
    ASSERT_FALSE(asked);
    EXPECT_EQ(asked.error().kind, foundation::ErrorKind::permissionDenied) << asked.error().message;
    EXPECT_FALSE(listener.value()->takeRequests()) << "nothing was asked of the stranger";
}

TEST_F(ActivationSocketTest, AClientOfAnotherUserIsNotAnswered) {
    const auto path = shell::activationSocketPath().value();
    // This listener accepts clients of another user only. The real user's connection gets no
    // request taken, is not kept and is not answered.
    auto listener = ActivationListener::listen(path, ::getuid() + 1);
    ASSERT_TRUE(listener) << listener.error().message;
    const int client = connectClient(path);
    ASSERT_EQ(::write(client, "activate\n", 9), 9);
    EXPECT_FALSE(listener.value()->takeRequests());
    EXPECT_EQ(listener.value()->waitingConnections(), 0u);
    EXPECT_EQ(answerOf(client), "");
    ::close(client);
}

TEST_F(ActivationSocketTest, IdleClientsNeitherDelayARequestNorStayForever) {
    // The fixture has no manual clock, so this test makes one to reach the patience timeout
    // without waiting.
    dispatch::ManualClockScope clock;
    const auto path = shell::activationSocketPath().value();
    auto listener = ActivationListener::listen(path);
    ASSERT_TRUE(listener) << listener.error().message;
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i)
        idle.push_back(connectClient(path));
    const int asking = connectClient(path);
    ASSERT_EQ(::write(asking, "activate\n", 9), 9);

    // Twenty silent clients are connected ahead of it, yet the asking client is served on the
    // first call. Afterwards exactly maximumWaitingConnections connections remain open.
    EXPECT_TRUE(listener.value()->takeRequests()) << "answered at once, idle ones aside";
    EXPECT_EQ(answerOf(asking), "ok\n");
    EXPECT_EQ(listener.value()->waitingConnections(),
              ActivationListener::maximumWaitingConnections);

    // A request that arrives in pieces is taken when it is whole.
    const int slow = connectClient(path);
    // Half a line stays buffered and is not yet a request.
    ASSERT_EQ(::write(slow, "activ", 5), 5);
    EXPECT_FALSE(listener.value()->takeRequests());
    ASSERT_EQ(::write(slow, "ate\n", 4), 4);
    EXPECT_TRUE(listener.value()->takeRequests());
    EXPECT_EQ(answerOf(slow), "ok\n");

    // Once requestPatienceSeconds pass on the manual clock, every still-waiting connection is
    // closed.
    clock.advance(ActivationListener::requestPatienceSeconds);
    EXPECT_FALSE(listener.value()->takeRequests());
    EXPECT_EQ(listener.value()->waitingConnections(), 0u) << "idle clients are dropped in time";
    for (const int descriptor : idle)
        ::close(descriptor);
    ::close(asking);
    ::close(slow);
}

TEST_F(ActivationSocketTest, ClosingTheListenerReleasesTheSocket) {
    const auto path = shell::activationSocketPath().value();
    {
        // Destroying the listener removes its socket file, so nobody answers there and a new
        // listener can bind the same path.
        auto listener = ActivationListener::listen(path);
        ASSERT_TRUE(listener) << listener.error().message;
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(shell::askToActivate(path));
    EXPECT_TRUE(ActivationListener::listen(path));
}

} // namespace
