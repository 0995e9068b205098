//===- common/Debouncer.h - A restartable one-shot timer --------------------===//
//
// A burst of `call()`s runs `task` once, `frequency` seconds after the last call of
// the burst, on the run loop of the thread that made that call. The pending timer
// keeps the debouncer alive until it fires or is invalidated, so a debouncer is
// always held by a shared pointer (`std::make_shared<Debouncer>()`).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>

namespace dispatch {
class Timer;
}

class Debouncer : public std::enable_shared_from_this<Debouncer> {
public:
    std::shared_ptr<dispatch::Timer> timer;
    double frequency = 0.2;
    std::function<void()> task;

    void call();
};
