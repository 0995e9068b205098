//===- platform/ui/animation/Animation.h - Animating view properties ------===//
//
// `animate` runs `animations` at once: every centre, bounds, frame, transform,
// alpha or background colour it sets takes its new model value immediately,
// and the view remembers where its presentation stood so the renderer draws
// the change over `duration` seconds after `delay`, along the curve.
//
// Time is `dispatch::now()`. The completion runs on the main queue when the
// clock reaches the end (tests move a manual clock): with finished = true, or
// with finished = false when a later change of one of its properties took the
// property over. A new animation of a property starts from the presentation
// value at that moment; a change outside any animation stops the running one
// and shows the new value at once.
//
// An animation that changes nothing still completes after its delay and
// duration; one of zero length completes on the next turn of the main queue.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>

namespace ui {

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::easeInOut;
    // Lets touches reach the animated views meanwhile; the toolkit never blocks
    // touches during animations, so this is kept only for callers' intent.
    bool allowUserInteraction = false;
};

using AnimationCompletion = std::function<void(bool finished)>;

void animate(double duration, const std::function<void()>& animations,
             AnimationCompletion completion = {});
void animate(double duration, double delay, AnimationOptions options,
             const std::function<void()>& animations, AnimationCompletion completion = {});
// The spring variant; the spring is drawn as an ease-out curve over the duration.
void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       AnimationOptions options, const std::function<void()>& animations,
                       AnimationCompletion completion = {});
// Runs `changes` with no animation, even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);
// While disabled, animation blocks change values at once (their completions still
// run as usual).
void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();

// The number of animation groups whose completion is still to come.
int runningAnimationCount();

// The curve's progress (0...1) at a fraction of the time (0...1).
double curveProgress(AnimationCurve curve, double fraction);

} // namespace ui
