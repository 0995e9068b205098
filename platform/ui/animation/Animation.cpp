//===- platform/ui/animation/Animation.cpp - Animating view properties ----===//
#include "platform/ui/animation/Animation.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/animation/AnimationState.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The shared state of one animation block. The completion runs once, when done is set, and
// receives false if interrupted is set, meaning a later change took over one of the block's
// properties. views lists each view the block recorded on, so finishing can strip the block's
// entries from them.
struct AnimationGroup {
    AnimationCompletion completion;
    bool interrupted = false;
    bool done = false;
    // Property animations of this group that no later change has taken over.
    int live = 0;
    std::vector<std::weak_ptr<View>> views;
    std::weak_ptr<dispatch::Timer> timer;
};

namespace {

// The parameters of the block being run. It lives on run's stack and is reachable from
// g_transactions only while the animations closure executes.
struct Transaction {
    double begin;
    double duration;
    AnimationCurve curve;
    std::shared_ptr<AnimationGroup> group;
};

// The innermost animation block being run; a null entry is performWithoutAnimation.
std::vector<Transaction*> g_transactions;
// When false, changes inside animation blocks apply at once, but they still cancel animations
// already running on that property.
bool g_animationsEnabled = true;
// Every group started; a group whose timer was dropped (a test's manual clock
// ending) is released and drops out of here by itself.
std::vector<std::weak_ptr<AnimationGroup>> g_groups;

// The done flag makes this idempotent: the timer firing and an interruption can both reach here,
// but only the first calls the completion. It also cancels the timer and strips the group's
// entries from views that are still alive.
void finishGroup(const std::shared_ptr<AnimationGroup>& group) {
    if (group->done)
        return;
    group->done = true;
    if (auto timer = group->timer.lock())
        timer->invalidate();
    for (const auto& weakView : group->views) {
        auto view = weakView.lock();
        if (!view || !view->hasRunningAnimations())
            continue;
        AnimationRecorder::dropGroup(*view, *group);
    }
    if (group->completion)
        group->completion(!group->interrupted);
}

// A property taken over by a new value: its group will not finish.
void interrupt(const std::shared_ptr<AnimationGroup>& group) {
    group->interrupted = true;
    // The group finishes early only when its last live property is taken over. For example, a
    // block animating alpha and center starts at live 2; the first takeover leaves 1, so the group
    // waits. The finish is posted to the main queue, so the completion runs after the change that
    // caused it rather than inside it.
    if (--group->live > 0 || group->done)
        return;
    if (auto timer = group->timer.lock())
        timer->invalidate();
    dispatch::mainQueue().async([group] { finishGroup(group); });
}

template <class T> T mix(const T& a, const T& b, double t) {
    return a + (b - a) * t;
}

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t) {
    using graphics::AffineTransform;
    using graphics::Color;
    using graphics::Point;
    using graphics::Rect;
    // Values of different kinds cannot be blended, so the target shows at once.
    if (from.index() != to.index())
        return to;
    if (auto* a = std::get_if<double>(&from))
        return mix(*a, std::get<double>(to), t);
    if (auto* a = std::get_if<Point>(&from)) {
        const Point& b = std::get<Point>(to);
        return Point{mix(a->x, b.x, t), mix(a->y, b.y, t)};
    }
    if (auto* a = std::get_if<Rect>(&from)) {
        const Rect& b = std::get<Rect>(to);
        return Rect::make(mix(a->minX(), b.minX(), t), mix(a->minY(), b.minY(), t),
                          mix(a->width(), b.width(), t), mix(a->height(), b.height(), t));
    }
    if (auto* a = std::get_if<AffineTransform>(&from)) {
        const AffineTransform& b = std::get<AffineTransform>(to);
        return AffineTransform{mix(a->a, b.a, t), mix(a->b, b.b, t),   mix(a->c, b.c, t),
                               mix(a->d, b.d, t), mix(a->tx, b.tx, t), mix(a->ty, b.ty, t)};
    }
    const Color& a = std::get<Color>(from);
    const Color& b = std::get<Color>(to);
    // A clear end takes the other end's hue, so fading in or out does not pass through black.
    const Color start = a.alpha == 0 ? b.withAlpha(0) : a;
    const Color end = b.alpha == 0 ? start.withAlpha(0) : b;
    return Color{mix(start.red, end.red, t), mix(start.green, end.green, t),
                 mix(start.blue, end.blue, t), mix(start.alpha, end.alpha, t)};
}

double cubicBezier(double x1, double y1, double x2, double y2, double x) {
    // Solve the curve's x(s) = x by bisection (monotone on [0, 1]), then answer y(s).
    auto bezier = [](double p1, double p2, double s) {
        const double r = 1 - s;
        return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    // Forty halvings narrow s to within 2^-40 of the point where x(s) equals x. x1 and x2 shape
    // x(s); y1 and y2 shape the answer.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bezier(x1, x2, s) < x)
            lo = s;
        else
            hi = s;
    }
    return bezier(y1, y2, s);
}

// Reads what is on screen now, so a new animation starts from a mid-flight value instead of
// jumping. A missing background color counts as clear.
AnimatedValue presentationValue(const View& view, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::center:
        return view.presentationCenter();
    case AnimatedProperty::bounds:
        return view.presentationBounds();
    case AnimatedProperty::transform:
        return view.presentationTransform();
    case AnimatedProperty::alpha:
        return view.presentationAlpha();
    case AnimatedProperty::backgroundColor:
        return view.presentationBackgroundColor().value_or(graphics::Color::clear());
    }
    return 0.0;
}

void run(double duration, double delay, AnimationCurve curve,
         const std::function<void()>& animations, AnimationCompletion completion) {
    // Pushing the transaction makes every property change in the animations closure record against
    // this group. Negative delay and duration count as zero.
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    g_groups.push_back(group);
    // begin is pushed back by the delay; present shows the start value until then.
    Transaction transaction{dispatch::now() + std::max(0.0, delay), std::max(0.0, duration), curve,
                            group};
    g_transactions.push_back(&transaction);
    if (animations)
        animations();
    g_transactions.pop_back();
    const double total = std::max(0.0, delay) + std::max(0.0, duration);
    // With nothing to wait for, the completion is still posted to the main queue rather than
    // called before run returns.
    if (total <= 0) {
        dispatch::mainQueue().async([group] { finishGroup(group); });
        return;
    }
    // The run loop keeps the timer and the timer keeps the group until it completes.
    group->timer = dispatch::Timer::scheduledTimer(
        total, false, [group](dispatch::Timer&) { finishGroup(group); });
}

} // namespace

double curveProgress(AnimationCurve curve, double fraction) {
    // The elapsed fraction is clamped to [0, 1]. The eased curves go through cubicBezier with
    // fixed control points, while linear returns the fraction itself.
    const double x = std::clamp(fraction, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::linear:
        return x;
    case AnimationCurve::easeIn:
        return cubicBezier(0.42, 0, 1, 1, x);
    case AnimationCurve::easeOut:
        return cubicBezier(0, 0, 0.58, 1, x);
    case AnimationCurve::easeInOut:
        return cubicBezier(0.42, 0, 0.58, 1, x);
    }
    return x;
}

// Called before a property changes; it records the on-screen value as the starting point. When no
// enabled transaction is open (none pushed, a performWithoutAnimation entry, or animations
// disabled), it only cancels an animation already running on the property, so the change shows at
// once.
void AnimationRecorder::willChange(View& view, AnimatedProperty property) {
    Transaction* transaction =
        g_transactions.empty() || !g_animationsEnabled ? nullptr : g_transactions.back();
    if (!transaction && !view.hasRunningAnimations())
        return;
    if (!view.m_animations)
        view.m_animations = std::make_unique<ViewAnimations>();
    auto& running = view.m_animations->running;
    auto existing = std::find_if(running.begin(), running.end(),
                                 [&](const auto& a) { return a.property == property; });
    // A second change to the same property within one block keeps the start value recorded by the
    // first change.
    if (transaction && existing != running.end() && existing->group.lock() == transaction->group)
        return;
    // The shown value is read before the old entry is erased, so an interrupted animation
    // continues from where it was on screen.
    const AnimatedValue shown = presentationValue(view, property);
    if (existing != running.end()) {
        auto group = existing->group.lock();
        running.erase(existing);
        if (group)
            interrupt(group);
    }
    if (!transaction)
        return;
    // A view holds at most one running entry per property, because any earlier one was erased
    // above.
    running.push_back({property, shown, transaction->begin, transaction->duration,
                       transaction->curve, transaction->group});
    ++transaction->group->live;
    transaction->group->views.push_back(view.weak_from_this());
}

void AnimationRecorder::dropGroup(View& view, const AnimationGroup& group) {
    // Entries are matched by address because they hold their group only weakly.
    std::erase_if(view.m_animations->running,
                  [&](const auto& a) { return a.group.lock().get() == &group; });
}

AnimatedValue AnimationRecorder::present(const View& view, AnimatedProperty property,
                                         const AnimatedValue& model) {
    const auto& running = view.m_animations->running;
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const auto& a) { return a.property == property; });
    if (it == running.end())
        return model;
    const double now = dispatch::now();
    if (now >= it->begin + it->duration)
        return model;
    if (now <= it->begin)
        return it->from;
    const double fraction = it->duration > 0 ? (now - it->begin) / it->duration : 1;
    return interpolate(it->from, model, curveProgress(it->curve, fraction));
}

void animate(double duration, const std::function<void()>& animations,
             AnimationCompletion completion) {
    // The short form starts at once with ease-in-out.
    run(duration, 0, AnimationCurve::easeInOut, animations, std::move(completion));
}

void animate(double duration, double delay, AnimationOptions options,
             const std::function<void()>& animations, AnimationCompletion completion) {
    run(duration, delay, options.curve, animations, std::move(completion));
}

void animateWithSpring(double duration, double delay, double, double, AnimationOptions,
                       const std::function<void()>& animations, AnimationCompletion completion) {
    run(duration, delay, AnimationCurve::easeOut, animations, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes) {
    // The null entry makes willChange treat changes as unanimated, even inside an enclosing
    // animation block, until it is popped.
    g_transactions.push_back(nullptr);
    changes();
    g_transactions.pop_back();
}

void setAnimationsEnabled(bool enabled) {
    g_animationsEnabled = enabled;
}

bool areAnimationsEnabled() {
    return g_animationsEnabled;
}

int runningAnimationCount() {
    // Prunes groups that have finished or been released, then counts the rest.
    std::erase_if(g_groups, [](const auto& weak) {
        auto group = weak.lock();
        return !group || group->done;
    });
    return static_cast<int>(g_groups.size());
}

} // namespace ui
