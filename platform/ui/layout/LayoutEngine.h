//===- platform/ui/layout/LayoutEngine.h - Solving a tree's constraints ---===//
//
// The engine places every view that takes part in a tree's active constraints.
// It works in "layout space": each view's rectangle is its untransformed frame
// (centre and bounds size) offset by its ancestors' frame origins, ignoring
// scrolling, so a scroll view's content starts at the scroll view's own origin.
//
// The equations, strongest first: required constraints and the autoresizing of
// views that translate their masks; weaker constraints by priority; intrinsic
// content sizes; then every unknown keeps its current value. Each equation is
// eliminated against the ones already accepted; one that contradicts them is
// dropped (a required one is reported on stderr), one they already imply is
// redundant. The answer is stored on each view and applied by its superview's
// `layoutSubviews`.
//
// Any change that can move a solution (constraints, hierarchy, frames, intrinsic
// sizes) bumps a revision; a tree is solved again only when its revision is old.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>

namespace ui {

class View;

class LayoutEngine {
public:
    // Something that can change a solution changed.
    static void invalidate();
    // Solves `root`'s tree when anything changed since its last solve.
    static void solveIfNeeded(View& root);
    // True while a superview applies solved frames: those changes are the solution,
    // not new input.
    static bool isApplying();

    // The factor a view's size is multiplied by in layout space (its superview decides).
    static double layoutScale(const View& view);
    // Records the rectangle the solve gave a view (null: none), for its superview's
    // layoutSubviews.
    static void storeSolvedFrame(View& view, std::optional<graphics::Rect> frame);
    // The size of the content area the constraints size inside a view (a scroll view's),
    // or none; and where the solved size goes.
    static std::optional<graphics::Size> constrainedContentSize(const View& view);
    static void storeSolvedContentSize(View& view, graphics::Size size);

    class ApplyingScope {
    public:
        ApplyingScope();
        ~ApplyingScope();
        ApplyingScope(const ApplyingScope&) = delete;
        ApplyingScope& operator=(const ApplyingScope&) = delete;

    private:
        bool m_previous;
    };

private:
    static void solve(View& root);
};

} // namespace ui
