#include "platform/dispatch/ExitGate.h"

#include "platform/dispatch/Queue.h"

#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace dispatch::exit_gate {

namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable allReturned;
    int runningBlocks = 0;
    bool closed = false;
};

// Never destroyed: parked and late threads still look at it after the statics go.
Gate& gate() {
    static auto* const shared = new Gate;
    return *shared;
}

void closeAndWaitForRunningBlocks() {
    Gate& g = gate();
    std::unique_lock lock(g.mutex);
    g.closed = true;
    g.allReturned.wait_for(lock, runningBlocksWait, [&] { return g.runningBlocks == 0; });
}

// Lives in the main thread's thread storage, so its destructor runs as the main
// thread ends the process, before the destructors of static objects.
struct MainThreadEnd {
    MainThreadEnd() { gate(); }
    ~MainThreadEnd() { closeAndWaitForRunningBlocks(); }
    MainThreadEnd(const MainThreadEnd&) = delete;
    MainThreadEnd& operator=(const MainThreadEnd&) = delete;
};

} // namespace

void watchMainThreadEnd() {
    if (!isMainThread())
        return;
    thread_local const MainThreadEnd end;
    static_cast<void>(end);
}

bool blockStarting() {
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    if (g.closed)
        return false;
    ++g.runningBlocks;
    return true;
}

void blockReturned() {
    Gate& g = gate();
    std::lock_guard lock(g.mutex);
    if (--g.runningBlocks == 0)
        g.allReturned.notify_all();
}

void parkForGood() {
    for (;;)
        ::pause();
}

} // namespace dispatch::exit_gate
