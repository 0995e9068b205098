//===- tests/platform/net/LoopbackServer.h - An HTTP server on 127.0.0.1 ---===//
//
// A cpp-httplib server on a free loopback port, serving on its own thread for the
// life of the object. Tests add their routes before start(). A route that must
// hang (a stalled body) waits on release(), which the destructor also calls so the
// server can stop.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() {
        release();
        server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    void start() {
        m_port = server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches a server that is already listening.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Blocks a route's thread until release(), or 20 s as a last resort.
    void waitForRelease() {
        std::unique_lock lock(m_mutex);
        m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_isReleased; });
    }

    void release() {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
        m_released.notify_all();
    }

    httplib::Server server;

private:
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
};

} // namespace nettest
