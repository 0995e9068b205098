#include "effects/WorkingCopy.h"

#include "platform/graphics/ImageRenderer.h"

#include <algorithm>

graphics::ImagePtr workingCopy(const graphics::ImagePtr& image) {
    const graphics::Size size = image->size();
    const double longer = std::max(size.width, size.height);
    if (longer <= workingCopyLongestSide)
        return image;
    // The longer side is set exactly rather than multiplied, so it is 500 to the bit.
    const graphics::Size copySize =
        size.width >= size.height
            ? graphics::Size{workingCopyLongestSide,
                             size.height * workingCopyLongestSide / size.width}
            : graphics::Size{size.width * workingCopyLongestSide / size.height,
                             workingCopyLongestSide};
    // Never more pixels than the photo has: enlarging would only make every
    // filter slower and its lines and grain finer than the photo's detail.
    const double scale = std::min(graphics::ImageRendererFormat::preferred().scale,
                                  longer * image->scale() / workingCopyLongestSide);
    return graphics::ImageRenderer(copySize, {scale, false})
        .image([&](graphics::GraphicsContext& context) {
            context.drawImage(*image, graphics::Rect{{0, 0}, copySize});
        });
}
