//===- platform/dispatch/Queue.h - Where blocks of work run ----------------===//
//
// Three kinds of queue:
//  - the main queue: its blocks run on the main thread, one per turn of the main run
//    loop, and only while someone pumps that loop (RunLoop, or ManualClockScope::advance);
//  - the global queues, one per quality of service: concurrent, all backed by one
//    shared pool of worker threads sized to the cores, where the quality of service
//    is the block's lane: a free worker starts the oldest block of the most urgent
//    lane (userInteractive first, background last), so work someone waits for
//    overtakes work queued earlier at a lower quality;
//  - serial queues from makeSerialQueue(): blocks run one at a time in the order they
//    were added, on the queue's own worker thread, so a block waiting in sync() on
//    another queue never starves a serial queue of a thread.
//
// When the main thread ends the process, blocks of the global and serial queues that
// have not started never run, and the exit waits for those running to return
// before static objects are destroyed (ExitGate.h).
//
// async() never runs the block before returning: handing a block to the main queue
// always means a later turn of the main run loop. asyncAfter() hands the block to the
// queue once the clock reaches the delay; the main queue's delayed blocks are timers
// of the main run loop, so they fire in date order together with its other timers.
//
// sync() runs the block on the queue and returns once it has run. Where waiting
// would deadlock it runs the block inline instead: on the main queue from the main
// thread, on a serial queue from one of its own blocks, and on a global queue from a
// worker of the pool (which could otherwise be waiting for itself).
//
// Every function may be called from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Clock.h"

#include <functional>
#include <memory>
#include <string>

namespace dispatch {

enum class QoS { userInteractive, userInitiated, defaultQoS, utility, background };

class Queue : public std::enable_shared_from_this<Queue> {
public:
    virtual ~Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    virtual void async(std::function<void()> block) = 0;
    virtual void sync(std::function<void()> block) = 0;
    virtual void asyncAfter(Seconds delay, std::function<void()> block);

    const std::string& label() const { return m_label; }

protected:
    explicit Queue(std::string label) : m_label(std::move(label)) {}

    // Runs `block` through async() and waits until it has run.
    void asyncAndWait(std::function<void()> block);

private:
    const std::string m_label;
};

Queue& mainQueue();
Queue& globalQueue(QoS qos = QoS::defaultQoS);
std::shared_ptr<Queue> makeSerialQueue(std::string label);

// Whether the caller runs on the main thread (see RunLoop.h).
bool isMainThread();

// The quality of service the calling code runs at: userInteractive on the main
// thread, the lane of the block for a global queue's block, defaultQoS elsewhere.
// Work handed on for the caller can run at it, so that what a background task
// asks for stays in the background.
QoS currentQoS();

} // namespace dispatch
