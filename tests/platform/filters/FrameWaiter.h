//===- tests/platform/filters/FrameWaiter.h - Waiting on a render view ----===//
//
// Camera tests wait for frames that the camera's own thread delivers in real
// time: with a time-out, never a fixed sleep. The time-out is only a safety net
// against a stream that stopped; callers that run heavy chains give it room for
// a loaded sanitizer run.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/RenderView.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace filtertests {

class FrameWaiter {
public:
    explicit FrameWaiter(filters::RenderView& view,
                         std::chrono::seconds timeout = std::chrono::seconds(10))
        : m_view(view), m_timeout(timeout) {
        view.setFrameHandler([this] {
            std::lock_guard lock(m_mutex);
            m_changed.notify_all();
        });
    }
    ~FrameWaiter() { m_view.setFrameHandler({}); }

    bool waitForFrames(std::uint64_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, m_timeout, [&] { return m_view.frameCount() >= count; });
    }

private:
    filters::RenderView& m_view;
    const std::chrono::seconds m_timeout;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace filtertests
