#include "common/ImageHelpers.h"

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageRenderer.h"

#include <cmath>
#include <limits>

using graphics::Image;
using graphics::ImagePtr;

ImagePtr resized(const Image& image, graphics::Size size) {
    graphics::ImageRenderer renderer(size);
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(image, graphics::Rect{{0, 0}, size});
    });
}

ImagePtr resizedToPixels(const Image& image, double width, double height) {
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return nullptr;
    const auto fitsInt = [](double value) {
        return std::isfinite(value) && value >= 0 &&
               value < static_cast<double>(std::numeric_limits<int>::max());
    };
    if (!fitsInt(width) || !fitsInt(height))
        return nullptr;
    const int pixelWidth = static_cast<int>(width);
    const int pixelHeight = static_cast<int>(height);
    auto context = graphics::BitmapContext::make(pixelWidth, pixelHeight, bitmap->alphaInfo());
    if (!context)
        return nullptr;
    context->setInterpolationQuality(graphics::InterpolationQuality::high);
    context->drawBitmap(*bitmap, graphics::Rect::make(0, 0, pixelWidth, pixelHeight));
    return context->makeImage();
}

ImagePtr normalizedOrientation(const ImagePtr& image, bool isOpaque) {
    if (image->orientation() == graphics::Orientation::up)
        return image;
    graphics::ImageRenderer renderer(image->size(),
                                     graphics::ImageRendererFormat::forImage(*image, isOpaque));
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(*image, graphics::Rect{{0, 0}, image->size()});
    });
}
