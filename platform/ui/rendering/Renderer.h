//===- platform/ui/rendering/Renderer.h - Drawing view trees into pictures -===//
//
// The renderer draws what the screen shows: every visible view of a tree at
// its presentation values (animations in flight included), back to front —
// shadow, background, content, subviews, border — with rounded clipping,
// clips-to-bounds, transforms, and alpha applied to the view and its subtree as
// one group. Each view draws its content (`View::draw`) on a
// graphics::GraphicsContext: shapes and pictures through it, text through pango
// (graphics::TextLayout), and blur views blur what has already been drawn
// behind them.
//
// Hidden views and views at alpha 0 are skipped together with their subtrees.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <cairo.h>

namespace ui {

class View;

class Renderer {
public:
    // A picture of `view` and its subtree, the size of its bounds, at `scale` pixels
    // per point: the view's own transform and alpha are left out, as for a snapshot.
    static graphics::ImagePtr snapshot(const View& view, double scale);
    // Draws `view`'s contents and subtree into `cr`, the bounds' top left at the
    // context's origin (what snapshots show).
    static void renderContents(const View& view, cairo_t* cr);
    // Draws a whole screen into `surface` at `scale` pixels per point, over black:
    // what a display shows, into memory kept from frame to frame.
    static void renderScreen(const View& window, cairo_surface_t* surface, double scale);
    // Draws `view` as its superview would: placed by its centre, turned by its
    // transform, with its alpha. `cr` is in the superview's bounds coordinates.
    static void renderInSuperview(const View& view, cairo_t* cr);
};

} // namespace ui
