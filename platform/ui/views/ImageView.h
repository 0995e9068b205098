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
// A view in a scrolling grid of such pictures can leave the decoding to the
// worker pool (`setDecodesOffMainThread`): its drawing then never decodes. What
// is already decoded is drawn at once; otherwise the view draws its background
// (or its last copy of the same picture, stretched) and asks a worker, at the
// most urgent quality of service, for the pixels, which it shows from the next
// turn of the main run loop on.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <optional>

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

    bool decodesOffMainThread() const { return m_decodesOffMainThread; }
    void setDecodesOffMainThread(bool offMainThread) { m_decodesOffMainThread = offMainThread; }
    // True while the pixels of the picture last drawn are being decoded.
    bool isWaitingForPixels() const;
    // Decodes asked of workers by all image views whose answers have not reached the
    // main thread yet (a screenshot waits for them to show a finished screen).
    static int decodesUnderWay();

    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& context) const override;

    // The pinch action for image views: scales the recognizer's view (not this one) by
    // the recognizer's scale and restarts the scale from 1, but only while the result
    // stays larger than 1 in both directions; otherwise nothing changes and the scale
    // keeps accumulating.
    void startZooming(PinchGestureRecognizer& recognizer);

private:
    // The picture drawn into `rect` (user space): through the scaled copy when the
    // context maps user space to pixels without turning it.
    void drawPicture(graphics::GraphicsContext& context, const Rect& rect) const;
    // Asks a worker for the copy of the picture at `width` x `height` device pixels.
    void requestScaledCopy(int width, int height) const;

    graphics::ImagePtr m_image;
    ImageRenderingMode m_renderingMode = ImageRenderingMode::automatic;
    struct ScaledCopy {
        graphics::ImagePtr source;
        int width = 0;
        int height = 0;
        graphics::ImagePtr pixels;
    };
    mutable ScaledCopy m_scaledCopy;
    bool m_decodesOffMainThread = false;
    // The copy a worker is making.
    mutable std::optional<ScaledCopy> m_requestedCopy;
};

} // namespace ui
