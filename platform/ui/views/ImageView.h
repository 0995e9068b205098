//===- platform/ui/views/ImageView.h - A view that shows a picture --------===//
//
// Shows its image placed by the content mode. Its intrinsic size is the image's
// size in points. Like on the phone it does not take touches until
// `setUserInteractionEnabled(true)`, so recognizers attached to it stay silent
// until then.
//
// A template rendering draws the image's shape in the tint colour (bar and
// system-button icons).
//
// Drawing keeps the last scaled copy of the picture (at the device pixel size it
// was drawn at), so redrawing an unchanged screen does not resample the picture
// again; a new image, content mode, bounds size or scale makes a new copy. A
// lazily backed picture is decoded for the copy at about the drawn size, so a
// thumbnail never needs the whole picture's pixels.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

namespace ui {

class PinchGestureRecognizer;

enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

// Where content of `contentSize` goes in `bounds` under a content mode.
Rect rectForContentMode(ContentMode mode, Size contentSize, Rect bounds);

class ImageView : public View {
public:
    // Sized to the image when one is given.
    explicit ImageView(graphics::ImagePtr image = nullptr);

    const graphics::ImagePtr& image() const { return m_image; }
    void setImage(graphics::ImagePtr image);
    ImageRenderingMode renderingMode() const { return m_renderingMode; }
    void setRenderingMode(ImageRenderingMode mode) { m_renderingMode = mode; }

    Size intrinsicContentSize() const override;
    void draw(cairo_t* cr) const override;

    // The pinch action for image views: scales the recognizer's view (not this one) by
    // the recognizer's scale and restarts the scale from 1, but only while the result
    // stays larger than 1 in both directions; otherwise nothing changes and the scale
    // keeps accumulating.
    void startZooming(PinchGestureRecognizer& recognizer);

private:
    // The picture drawn into `rect` (user space): through the scaled copy when the
    // context maps user space to pixels without turning it.
    void drawPicture(cairo_t* cr, const Rect& rect) const;

    graphics::ImagePtr m_image;
    ImageRenderingMode m_renderingMode = ImageRenderingMode::automatic;
    struct ScaledCopy {
        graphics::ImagePtr source;
        int width = 0;
        int height = 0;
        graphics::ImagePtr pixels;
    };
    mutable ScaledCopy m_scaledCopy;
};

} // namespace ui
