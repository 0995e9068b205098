//===- platform/filters/PictureInput.h - A still picture as a source -------===//
//
// `PictureInput` feeds one still picture into a chain. The picture is prepared
// once, when the input is made: turned upright by the image's own orientation
// flag, then by the `orientation` given here (`up`: no turn). Upright pictures
// enter without a copy of their pixels.
//
// `processImage()` pushes the picture through every connected target,
// synchronously, on the calling thread: when it returns, every operation
// downstream has run and every picture output has delivered or saved.
//
// `smoothlyScaleOutput` asks for smooth scaling when this picture is shrunk as
// a blend's second input (area averaging instead of bilinear sampling).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/ImageOrientation.h"
#include "platform/filters/Pipeline.h"
#include "platform/graphics/Image.h"

namespace filters {

class PictureInput final : public ImageSource {
public:
    explicit PictureInput(const graphics::ImagePtr& image, bool smoothlyScaleOutput = false,
                          ImageOrientation orientation = ImageOrientation::up);

    // False, and nothing is delivered, when the image has no pixels (null, no
    // bitmap, or too large for a framebuffer).
    bool processImage();

    // The picture's upright size in pixels; 0 x 0 without pixels.
    int width() const { return m_frame.isEmpty() ? 0 : m_frame.width(); }
    int height() const { return m_frame.isEmpty() ? 0 : m_frame.height(); }

private:
    Frame m_frame;
};

} // namespace filters
