//===- platform/dispatch/ExitGate.h - Dispatch's threads at the process's end ===//
//
// Internal to dispatch. The worker threads of the global queues and of the serial
// queues are detached, and the blocks they run use the program's static objects
// (the console, the home folder, caches). When the main thread ends the process,
// returning from `main` or calling exit(), the objects of its thread storage are
// destroyed before any static object; the gate closes then. From that moment no
// block starts, and the exit waits for the blocks already running to return, so
// none of them outlives the statics it uses. Blocks that had not started never
// run: they stay in their queues, and the threads that would have run them stay
// parked until the process ends.
//
// A running block that waits for the main queue cannot finish once the main
// thread has stopped turning its loop. The exit waits for the running blocks at
// most `runningBlocksWait`, then goes on; such a block stays where it waits.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <chrono>

namespace dispatch::exit_gate {

inline constexpr std::chrono::seconds runningBlocksWait{10};

// Called where the main thread hands a block to a dispatch thread: from then on,
// the main thread's end closes the gate. Does nothing on other threads.
void watchMainThreadEnd();

// Whether a block may start now; each `true` is matched by blockReturned() once
// the block has returned.
[[nodiscard]] bool blockStarting();
void blockReturned();

// Holds the calling thread for the rest of the process, for a thread whose next
// block may not start.
[[noreturn]] void parkForGood();

} // namespace dispatch::exit_gate
