//===- platform/graphics/GraphicsContext.h - Drawing into pixels ------------===//
//
// A `GraphicsContext` is what views, image renderers and bitmap contexts draw
// with: a canvas whose user space is the caller's (a view's bounds, points for
// a renderer, pixels for a bitmap context), origin top left, y down. It offers
// a painter's small set of operations:
//   - state: save and restore (transform, clip and interpolation quality);
//   - transforms: translate, scale, concatenate, and the current transform;
//   - clipping to a rectangle, a rounded rectangle or a path;
//   - filling rectangles and paths, stroking paths (Path.h);
//   - pictures: images upright, bitmaps as stored, and a silhouette in one colour.
// Text is drawn by graphics::TextLayout into a context.
//
// Drawing an image scales it to fill the rectangle exactly and paints only that
// rectangle: edge pixels are extended inward for filtering, never smeared outside.
// Bitmaps longer than cairo's 32767 pixels a side are not drawn.
//
// Underneath is a cairo context; the platform's own drawing code (renderer, text,
// blur) reaches it through `cairo()`. The program draws only through the
// operations here.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <functional>
#include <vector>

// cairo's own declaration, so that this header does not bring in cairo's API.
typedef struct _cairo cairo_t;

namespace graphics {

enum class InterpolationQuality {
    none,   // nearest pixel
    low,    // bilinear
    medium, // cairo's GOOD: bilinear with box pre-reduction when shrinking
    high,   // cairo's BEST: a wide convolution kernel
};

// Which points a path with crossing or nested subpaths encloses.
enum class FillRule {
    nonZero, // inside when the outline winds around the point at all
    evenOdd, // inside when a ray from the point crosses the outline an odd number of times
};

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
};

class GraphicsContext {
public:
    // Keeps its own reference to `cairo`.
    explicit GraphicsContext(cairo_t* cairo);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    cairo_t* cairo() const { return m_cairo; }

    // --- State ---
    // Every saveState is matched by one restoreState.
    void saveState();
    void restoreState();
    InterpolationQuality interpolationQuality() const { return m_quality; }
    void setInterpolationQuality(InterpolationQuality quality) { m_quality = quality; }

    // --- Transforms: each applies before the ones already in place ---
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void concatenate(const AffineTransform& transform);
    // From user space to the pixels of the target.
    AffineTransform transform() const;

    // --- Clipping: narrows every later drawing until the state is restored ---
    void clipTo(Rect rect);
    void clipTo(const Path& path, FillRule rule = FillRule::nonZero);
    void clipToRoundedRect(Rect rect, double cornerRadius);

    // --- Shapes ---
    void fill(Rect rect, Color color);
    void fillPath(const Path& path, Color color, FillRule rule = FillRule::nonZero);
    void strokePath(const Path& path, Color color, const StrokeStyle& style = {});

    // --- Pictures ---
    // Draws the picture upright (its orientation applied), stretched into `rect`.
    void drawImage(const Image& image, Rect rect);
    // Draws the pixels as stored, stretched into `rect`; no orientation is applied.
    void drawBitmap(const Bitmap& bitmap, Rect rect);
    // Draws what `draw` draws within `area` as a silhouette in `color`: its
    // coverage stays, its own colours give way to the one colour.
    void drawSilhouette(Rect area, Color color, const std::function<void()>& draw);

private:
    void paintBitmap(const Bitmap& bitmap, Rect rect, Orientation orientation);
    // Replaces cairo's current path with `path`.
    void setPath(const Path& path);
    void setSourceColor(Color color);

    cairo_t* m_cairo;
    InterpolationQuality m_quality = InterpolationQuality::medium;
    std::vector<InterpolationQuality> m_savedQualities;
};

} // namespace graphics
