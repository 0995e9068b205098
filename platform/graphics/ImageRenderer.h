//===- platform/graphics/ImageRenderer.h - Pictures drawn by code -----------===//
//
// An `ImageRenderer` makes a picture of a size in points: `image()` hands a
// `GraphicsContext` in points to the drawing code and answers the result, an
// upright image at the format's scale measuring exactly the renderer's size.
//
// The format's scale defaults to the main screen's (`foundation::Device`); an
// opaque format makes an opaque bitmap that starts black, a translucent one
// starts clear. Renderers keep no state between calls and may be used from any
// thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/GraphicsContext.h"

#include <functional>

namespace graphics {

struct ImageRendererFormat {
    double scale = 1;
    bool opaque = false;

    // The main screen's scale, translucent.
    static ImageRendererFormat preferred();
    // The image's own scale: redrawing it keeps its pixel density.
    static ImageRendererFormat forImage(const Image& image, bool opaque = false) {
        return {image.scale(), opaque};
    }
};

class ImageRenderer {
public:
    explicit ImageRenderer(Size size,
                           ImageRendererFormat format = ImageRendererFormat::preferred());

    Size size() const { return m_size; }
    const ImageRendererFormat& format() const { return m_format; }
    // The bitmap's size: each side in points times the scale, rounded up.
    int pixelWidth() const;
    int pixelHeight() const;

    // The picture the drawing code makes. An empty size, or one too large to
    // hold (cairo draws at most 32767 pixels a side), gives an image of that
    // size without pixels, and the code is not run.
    ImagePtr image(const std::function<void(GraphicsContext&)>& draw) const;

private:
    Size m_size;
    ImageRendererFormat m_format;
};

} // namespace graphics
