//===- platform/ui/animation/AnimationState.h - Running animations of one view -===//
//
// The toolkit's own bookkeeping behind `ui::animate`: what a view remembers of
// each property in flight. Views call `AnimationRecorder::willChange` before a
// model value changes; the presentation accessors ask `AnimationRecorder` to
// blend the remembered start value with the model value at the current time.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/animation/Animation.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace ui {

class View;
struct AnimationGroup;

enum class AnimatedProperty { center, bounds, transform, alpha, backgroundColor };

using AnimatedValue = std::variant<graphics::Point, graphics::Rect, graphics::AffineTransform,
                                   double, graphics::Color>;

struct PropertyAnimation {
    AnimatedProperty property;
    AnimatedValue from;
    double begin;
    double duration;
    AnimationCurve curve;
    // Weak: the group's completion may hold the view, and the timer that ends
    // the group is its one owner; a group whose timer is dropped must not keep
    // its views alive through them.
    std::weak_ptr<AnimationGroup> group;
};

struct ViewAnimations {
    std::vector<PropertyAnimation> running;
};

struct AnimationRecorder {
    // Called before `property` of `view` takes a new model value.
    static void willChange(View& view, AnimatedProperty property);
    // The value on screen now for a property whose model value is `model`.
    static AnimatedValue present(const View& view, AnimatedProperty property,
                                 const AnimatedValue& model);
    // Forgets the view's animations that belong to a group that has completed.
    static void dropGroup(View& view, const AnimationGroup& group);
};

} // namespace ui
