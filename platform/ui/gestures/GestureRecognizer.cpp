//===- platform/ui/gestures/GestureRecognizer.cpp - Turning touches into gestures -===//
#include "platform/ui/gestures/GestureRecognizer.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {

// Recognizers holding a recognition until others fail.
std::vector<std::weak_ptr<GestureRecognizer>>& waitingRecognizers() {
    // Shared by every recognizer. Entries are weak so a waiting recognizer is not kept alive by
    // waiting; entries that have expired are pruned in notifyWaiting and finishIfDone.
    static std::vector<std::weak_ptr<GestureRecognizer>> waiting;
    return waiting;
}

// Once a recognizer reaches one of these states, acceptsTouches refuses new touches, and
// finishIfDone resets it after its touches lift.
bool isTerminal(GestureState state) {
    return state == GestureState::ended || state == GestureState::cancelled ||
           state == GestureState::failed;
}

bool isActive(GestureState state) {
    return state == GestureState::began || state == GestureState::changed;
}

} // namespace

// Stored with the weak flag false, so sendActions sends it on every state change.
GestureRecognizer::GestureRecognizer(Action action) {
    addAction(std::move(action));
}

// Invalidates any timer set by setStateAfter, so it cannot fire for this recognizer.
GestureRecognizer::~GestureRecognizer() {
    cancelDelayedState();
}

void GestureRecognizer::addAction(Action action) {
    m_targets.push_back({{}, false, std::move(action)});
}

void GestureRecognizer::addTarget(std::weak_ptr<const void> target, Action action) {
    m_targets.push_back({std::move(target), true, std::move(action)});
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        return;
    // An active gesture is cancelled, which sends its actions. A possible one that has seen
    // touches since its last reset fails, which tells its waiters. One with no touches since then
    // stays possible.
    if (isActive(m_state))
        setState(GestureState::cancelled);
    else if (m_state == GestureState::possible && m_inPlay)
        setState(GestureState::failed);
    // Dropping the touches lets finishIfDone reset a terminal state now instead of waiting for
    // fingers that may never be delivered again.
    m_touches.clear();
    finishIfDone();
}

void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
    // Null and self are ignored because waiting on itself could never end. Duplicates are not
    // filtered.
    if (other && other.get() != this)
        m_failureRequirements.push_back(other);
}

// The result is the mean of the touch locations: touches at (0,0) and (10,20) give (5,10). With no
// touches it returns a default Point.
Point GestureRecognizer::location(const View* view) const {
    if (m_touches.empty())
        return {};
    Point sum;
    for (const auto& touch : m_touches) {
        const Point p = touch->location(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(m_touches.size());
    return {sum.x / n, sum.y / n};
}

Point GestureRecognizer::locationOfTouch(int index, const View* view) const {
    // An out-of-range index returns a default Point instead of reading past the vector.
    if (index < 0 || index >= numberOfTouches())
        return {};
    return m_touches[static_cast<std::size_t>(index)]->location(view);
}

void GestureRecognizer::touchesBegan(const Touches&, const Event&) {
}
void GestureRecognizer::touchesMoved(const Touches&, const Event&) {
}
void GestureRecognizer::touchesEnded(const Touches&, const Event&) {
}
void GestureRecognizer::touchesCancelled(const Touches&, const Event&) {
}

// Clearing m_pending and m_inPlay takes this recognizer out of other recognizers' failure
// requirements until it sees touches again. m_touches is left alone.
void GestureRecognizer::reset() {
    cancelDelayedState();
    m_state = GestureState::possible;
    m_pending.reset();
    m_inPlay = false;
}

bool GestureRecognizer::acceptsTouches() const {
    return m_enabled && !m_pending && !isTerminal(m_state);
}

void GestureRecognizer::setState(GestureState state) {
    // Repeating changed is let through so that every move sends the actions again.
    if (state == m_state && state != GestureState::changed)
        return;
    // From possible, began and ended go through the waiting and exclusion rules instead of being
    // applied directly.
    if (m_state == GestureState::possible &&
        (state == GestureState::began || state == GestureState::ended)) {
        tryToRecognize(state);
        return;
    }
    // Any other move out of possible except failed, such as changed or cancelled, is ignored.
    if (m_state == GestureState::possible && state != GestureState::failed)
        return;
    m_state = state;
    if (state == GestureState::failed) {
        m_pending.reset();
        notifyWaiting();
    } else {
        sendActions();
    }
    finishIfDone();
}

// The timer captures both the raw this and a weak pointer. It checks the weak one before touching
// this, and the destructor also invalidates it.
void GestureRecognizer::setStateAfter(double seconds, GestureState state) {
    cancelDelayedState();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    m_delayedState =
        dispatch::Timer::scheduledTimer(seconds, false, [this, weak, state](dispatch::Timer&) {
            if (weak.expired())
                return;
            // The handle is cleared first, so that setState → finishIfDone → reset finds no timer
            // to invalidate while that timer's own callback is running.
            m_delayedState.reset();
            setState(state);
        });
}

void GestureRecognizer::cancelDelayedState() {
    if (m_delayedState)
        m_delayedState->invalidate();
    m_delayedState.reset();
}

// Terminal states are left as they are.
void GestureRecognizer::finishContinuousGesture(GestureState outcome) {
    if (m_state == GestureState::possible)
        setState(GestureState::failed);
    else if (isActive(m_state))
        setState(outcome);
}

void GestureRecognizer::tryToRecognize(GestureState state) {
    // Only the first attempt asks the delegate and views. A retry from notifyWaiting already holds
    // m_pending and skips the question.
    if (!m_pending && !mayLeavePossible()) {
        setState(GestureState::failed);
        return;
    }
    bool mustWait = false;
    for (const auto& required : failureRequirements()) {
        // Requirements that have failed, or that have seen no touches since their reset, do not
        // block this recognizer.
        if (required->m_state == GestureState::failed || !required->m_inPlay)
            continue;
        if (required->m_state != GestureState::possible || required->m_pending) {
            // It recognized (or is about to): this one loses.
            m_pending.reset();
            setState(GestureState::failed);
            return;
        }
        mustWait = true;
    }
    if (mustWait) {
        // The recognizer is added to the list only on its first wait. A retry from notifyWaiting
        // is put back by notifyWaiting itself.
        if (!m_pending)
            waitingRecognizers().push_back(weak_from_this());
        m_pending = state;
        return;
    }
    enterRecognizedState(state);
}

void GestureRecognizer::enterRecognizedState(GestureState state) {
    // Holds this recognizer alive in case an action drops its last owner.
    const auto self = shared_from_this();
    const auto others = recognizersSharingTouches();
    for (const auto& other : others) {
        // Only began or changed recognizers block here. A sharing recognizer that has ended does
        // not.
        if (isActive(other->m_state) && !canRecognizeWith(*other)) {
            m_pending.reset();
            setState(GestureState::failed);
            return;
        }
    }
    m_pending.reset();
    // The state is set directly because setState would send began or ended back through
    // tryToRecognize.
    m_state = state;
    for (const auto& other : others) {
        // Pending recognizers are skipped here. notifyWaiting settles them below, failing those
        // that required this recognizer.
        if (other->m_state == GestureState::possible && other->m_inPlay && !other->m_pending &&
            !canRecognizeWith(*other))
            other->setState(GestureState::failed);
    }
    notifyWaiting();
    // Views get touchesCancelled before the actions run.
    if (m_cancelsTouchesInView)
        cancelTouchesInViews();
    sendActions();
    finishIfDone();
}

void GestureRecognizer::notifyWaiting() {
    auto& waiting = waitingRecognizers();
    std::vector<std::shared_ptr<GestureRecognizer>> affected;
    // Keeps only live, pending recognizers that count this one among their failure requirements.
    for (const auto& weak : waiting) {
        auto other = weak.lock();
        if (!other || other.get() == this || !other->m_pending)
            continue;
        const auto requirements = other->failureRequirements();
        if (std::find(requirements.begin(), requirements.end(), shared_from_this()) !=
            requirements.end())
            affected.push_back(other);
    }
    // Affected and dead entries are removed before acting, because tryToRecognize and setState
    // below can change the list.
    std::erase_if(waiting, [&](const auto& weak) {
        auto other = weak.lock();
        return !other || std::find(affected.begin(), affected.end(), other) != affected.end();
    });
    for (const auto& other : affected) {
        // If this recognizer failed, each waiter retries with its stored state and rejoins the
        // list if it must still wait. If this recognizer recognized, each waiter fails.
        if (m_state == GestureState::failed) {
            // Re-evaluate: it may still wait for others, or recognize now.
            other->tryToRecognize(*other->m_pending);
            if (other->m_pending)
                waiting.push_back(other);
        } else {
            other->m_pending.reset();
            other->setState(GestureState::failed);
        }
    }
}

bool GestureRecognizer::mayLeavePossible() const {
    // const_cast is needed because the delegate takes a non-const GestureRecognizer&.
    auto self = const_cast<GestureRecognizer*>(this)->shared_from_this();
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*self))
        return false;
    auto attached = view();
    for (const auto& touch : m_touches) {
        // The walk goes from each touched view up through its superviews, up to and including the
        // attached view, and any refusal stops the gesture. If the attached view is not an
        // ancestor, the walk runs to the root.
        for (auto v = touch->view(); v; v = v->superview()) {
            if (!v->gestureRecognizerShouldBegin(*this))
                return false;
            if (v == attached)
                break;
        }
    }
    return true;
}

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::failureRequirements() const {
    std::vector<std::shared_ptr<GestureRecognizer>> result;
    for (const auto& weak : m_failureRequirements) {
        if (auto other = weak.lock())
            result.push_back(other);
    }
    if (auto d = delegate()) {
        auto self = const_cast<GestureRecognizer*>(this)->shared_from_this();
        // The delegate is only asked about recognizers that share a current touch, and it cannot
        // add one twice.
        for (const auto& other : recognizersSharingTouches()) {
            if (std::find(result.begin(), result.end(), other) == result.end() &&
                d->shouldRequireFailureOf(*self, *other))
                result.push_back(other);
        }
    }
    return result;
}

std::vector<std::shared_ptr<GestureRecognizer>>
GestureRecognizer::recognizersSharingTouches() const {
    std::vector<std::shared_ptr<GestureRecognizer>> result;
    // The result is the union of every tracked touch's recognizers, without self or duplicates, in
    // the order first seen.
    for (const auto& touch : m_touches) {
        for (const auto& other : touch->gestureRecognizers()) {
            if (other.get() != this &&
                std::find(result.begin(), result.end(), other) == result.end())
                result.push_back(other);
        }
    }
    return result;
}

bool GestureRecognizer::canRecognizeWith(GestureRecognizer& other) {
    // A yes from either recognizer's delegate is enough.
    if (auto d = delegate(); d && d->shouldRecognizeSimultaneously(*this, other))
        return true;
    if (auto d = other.delegate(); d && d->shouldRecognizeSimultaneously(other, *this))
        return true;
    return false;
}

void GestureRecognizer::sendActions() {
    const auto self = shared_from_this();
    // Copies the targets, so an action that adds targets does not disturb the loop.
    const auto targets = m_targets;
    for (const auto& target : targets) {
        // Plain actions hold an empty weak_ptr, which counts as expired. The flag is what tells
        // the two kinds apart.
        if (target.weak && target.target.expired())
            continue;
        target.action(*this);
    }
}

void GestureRecognizer::cancelTouchesInViews() {
    std::map<View*, Touches> byView;
    std::vector<std::shared_ptr<View>> keepAlive;
    for (const auto& touch : m_touches) {
        // Only touches already delivered to a view are cancelled, and each is marked as no longer
        // delivered.
        if (!touch->m_deliveredToView)
            continue;
        touch->m_deliveredToView = false;
        if (auto v = touch->view()) {
            // Touches are grouped so that each view gets a single touchesCancelled. keepAlive
            // keeps the raw map keys valid during the calls.
            byView[v.get()].push_back(touch);
            keepAlive.push_back(v);
        }
    }
    for (auto& [view, touches] : byView)
        view->touchesCancelled(touches, Event(touches, dispatch::now()));
}

void GestureRecognizer::finishIfDone() {
    // Nothing is done until the state is terminal and every tracked touch is gone.
    if (!isTerminal(m_state) || !m_touches.empty())
        return;
    std::erase_if(waitingRecognizers(), [this](const auto& weak) {
        auto other = weak.lock();
        return !other || other.get() == this;
    });
    reset();
}

} // namespace ui
