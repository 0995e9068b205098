//===- platform/graphics/GraphicsContext.h - Drawing into pixels ------------===//
//
// A `GraphicsContext` is what image renderers and bitmap contexts hand to their
// drawing code: a cairo context whose user space is the caller's (points for a
// renderer, pixels for a bitmap context), origin top left. It offers the few
// operations pictures need; anything else is drawn on `cairo()` directly, which
// the view renderer does.
//
// Drawing an image scales it to fill the rectangle exactly and paints only that
// rectangle: edge pixels are extended inward for filtering, never smeared outside.
// Bitmaps longer than cairo's 32767 pixels a side are not drawn.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <cairo.h>

namespace graphics {

enum class InterpolationQuality {
    none,   // nearest pixel
    low,    // bilinear
    medium, // cairo's GOOD: bilinear with box pre-reduction when shrinking
    high,   // cairo's BEST: a wide convolution kernel
};

class GraphicsContext {
public:
    // Keeps its own reference to `cairo`.
    explicit GraphicsContext(cairo_t* cairo);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    cairo_t* cairo() const { return m_cairo; }

    InterpolationQuality interpolationQuality() const { return m_quality; }
    void setInterpolationQuality(InterpolationQuality quality) { m_quality = quality; }

    // Draws the picture upright (its orientation applied), stretched into `rect`.
    void drawImage(const Image& image, Rect rect);
    // Draws the pixels as stored, stretched into `rect`; no orientation is applied.
    void drawBitmap(const Bitmap& bitmap, Rect rect);

    void fill(Rect rect, Color color);
    // Narrows every later drawing to the rectangle with rounded corners.
    void clipToRoundedRect(Rect rect, double cornerRadius);

    void saveState() { cairo_save(m_cairo); }
    void restoreState() { cairo_restore(m_cairo); }

private:
    void paintBitmap(const Bitmap& bitmap, Rect rect, Orientation orientation);

    cairo_t* m_cairo;
    InterpolationQuality m_quality = InterpolationQuality::medium;
};

} // namespace graphics
