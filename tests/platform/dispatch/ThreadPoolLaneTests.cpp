// The pool's lanes: which waiting task a free worker starts, and the quality of
// service code sees while it runs.
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/ThreadPool.h"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

using dispatch::QoS;

// A one-worker pool held busy by a first task until release(), so that every task
// submitted meanwhile is waiting when the worker next chooses.
class HeldPool {
public:
    HeldPool() : m_pool(1) {
        auto started = std::make_shared<std::promise<void>>();
        auto running = started->get_future();
        m_pool.submit(QoS::background, [started, release = m_release.get_future().share()] {
            started->set_value();
            release.wait();
        });
        running.wait();
    }

    // Records `name` when the task runs, with the lane the task saw itself in.
    void submit(QoS qos, std::string name) {
        m_pool.submit(qos, [this, name = std::move(name)] {
            std::lock_guard lock(m_mutex);
            m_order.push_back(name);
            m_seen.push_back(dispatch::ThreadPool::currentTaskQoS());
        });
    }

    // Lets the worker go and answers the order the waiting tasks ran in.
    std::vector<std::string> releaseAndFinish() {
        m_release.set_value();
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        m_pool.submit(QoS::background, [done] { done->set_value(); });
        finished.wait();
        std::lock_guard lock(m_mutex);
        return m_order;
    }

    std::vector<std::optional<QoS>> seen() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    dispatch::ThreadPool m_pool;
    std::promise<void> m_release;
    std::mutex m_mutex;
    std::vector<std::string> m_order;
    std::vector<std::optional<QoS>> m_seen;
};

TEST(ThreadPoolLanes, AFreeWorkerStartsTheMostUrgentLaneFirstAndEachLaneInOrder) {
    HeldPool pool;
    pool.submit(QoS::background, "background 1");
    pool.submit(QoS::utility, "utility");
    pool.submit(QoS::background, "background 2");
    pool.submit(QoS::userInitiated, "initiated 1");
    pool.submit(QoS::defaultQoS, "default");
    pool.submit(QoS::userInteractive, "interactive");
    pool.submit(QoS::userInitiated, "initiated 2");
    EXPECT_EQ(pool.releaseAndFinish(),
              (std::vector<std::string>{"interactive", "initiated 1", "initiated 2", "default",
                                        "utility", "background 1", "background 2"}));
    EXPECT_EQ(pool.seen(), (std::vector<std::optional<QoS>>{
                               QoS::userInteractive, QoS::userInitiated, QoS::userInitiated,
                               QoS::defaultQoS, QoS::utility, QoS::background, QoS::background}));
}

TEST(ThreadPoolLanes, UrgentWorkArrivingLaterOvertakesAThousandWaitingTasks) {
    HeldPool pool;
    for (int i = 0; i < 1000; ++i)
        pool.submit(QoS::background, "queued");
    pool.submit(QoS::userInteractive, "urgent");
    const auto order = pool.releaseAndFinish();
    ASSERT_EQ(order.size(), 1001u);
    EXPECT_EQ(order.front(), "urgent");
}

TEST(CurrentQoS, IsTheMainThreadsOrTheLaneOfTheRunningBlock) {
    EXPECT_EQ(dispatch::currentQoS(), QoS::userInteractive) << "tests run on the main thread";
    EXPECT_FALSE(dispatch::ThreadPool::currentTaskQoS());
    for (QoS qos : {QoS::userInteractive, QoS::userInitiated, QoS::defaultQoS, QoS::utility,
                    QoS::background}) {
        QoS seen = QoS::userInteractive;
        dispatch::globalQueue(qos).sync([&] { seen = dispatch::currentQoS(); });
        EXPECT_EQ(seen, qos);
    }
    QoS onSerialQueue = QoS::userInteractive;
    dispatch::makeSerialQueue("lanes")->sync([&] { onSerialQueue = dispatch::currentQoS(); });
    EXPECT_EQ(onSerialQueue, QoS::defaultQoS);
}

} // namespace
