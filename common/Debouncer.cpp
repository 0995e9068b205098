/*
 * Each call cancels any pending timer and starts a new one-shot timer, so only the last call of a
 * burst runs `task`; the timer then drops itself from the debouncer.
 */
#include "common/Debouncer.h"

#include "platform/dispatch/Timer.h"

void Debouncer::call() {
    if (timer)
        timer->invalidate();
    // The closure holds a shared pointer to the debouncer, so it lives until the timer fires even
    // if every other holder lets go; `shared_from_this` needs the debouncer already owned by a
    // std::shared_ptr.
    timer = dispatch::Timer::scheduledTimer(frequency, false,
                                            [self = shared_from_this()](dispatch::Timer&) {
                                                if (self->task)
                                                    self->task();
                                                if (self->timer) {
                                                    self->timer->invalidate();
                                                    self->timer.reset();
                                                }
                                            });
}
