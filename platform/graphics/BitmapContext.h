//===- platform/graphics/BitmapContext.h - Drawing into exact pixels --------===//
//
// A `BitmapContext` is a canvas of an exact pixel width and height whose user
// space is pixels, origin top left. `makeImage()` takes a copy of what has been
// drawn so far as an upright image at scale 1; drawing may go on afterwards.
//
// Unlike a renderer it applies no orientation when drawing a bitmap: the pixels
// go in as stored. Its interpolation quality defaults to high.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/GraphicsContext.h"

#include <memory>

// cairo's own declaration, so that this header does not bring in cairo's API.
typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

class BitmapContext {
public:
    // Null when a side is not positive or the canvas is too large to hold
    // (cairo draws at most 32767 pixels a side).
    static std::unique_ptr<BitmapContext> make(int width, int height,
                                               AlphaInfo alpha = AlphaInfo::premultipliedFirst);
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    int width() const { return m_bitmap->width(); }
    int height() const { return m_bitmap->height(); }

    GraphicsContext& context() { return *m_context; }
    void setInterpolationQuality(InterpolationQuality quality) {
        m_context->setInterpolationQuality(quality);
    }
    // Draws the pixels as stored, stretched into `rect` (in pixels).
    void drawBitmap(const Bitmap& bitmap, Rect rect) { m_context->drawBitmap(bitmap, rect); }

    ImagePtr makeImage() const;

    BitmapContext(std::shared_ptr<Bitmap> bitmap, cairo_surface_t* surface);

private:
    std::shared_ptr<Bitmap> m_bitmap;
    cairo_surface_t* m_surface;
    std::unique_ptr<GraphicsContext> m_context;
};

} // namespace graphics
