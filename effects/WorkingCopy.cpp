#include "effects/WorkingCopy.h"

#include "common/ImageHelpers.h"
#include "platform/graphics/ImageRenderer.h"

#include <algorithm>

namespace {

// The working copy's size in points for a picture larger than it.
graphics::Size workingCopySize(graphics::Size size) {
    // The longer side is set exactly rather than multiplied, so it is 500 to the bit.
    if (size.width >= size.height)
        return {workingCopyLongestSide, size.height * workingCopyLongestSide / size.width};
    return {size.width * workingCopyLongestSide / size.height, workingCopyLongestSide};
}

bool fitsAsItIs(graphics::Size size) {
    return std::max(size.width, size.height) <= workingCopyLongestSide;
}

} // namespace

graphics::ImagePtr workingCopy(const graphics::ImagePtr& image) {
    const graphics::Size size = image->size();
    if (fitsAsItIs(size))
        return image;
    return resized(*image, workingCopySize(size));
}

graphics::Size workingCopyPixelSize(const graphics::Image& image) {
    const graphics::Size size = image.size();
    if (fitsAsItIs(size))
        return image.pixelSize();
    const graphics::ImageRenderer renderer(workingCopySize(size));
    return {static_cast<double>(renderer.pixelWidth()),
            static_cast<double>(renderer.pixelHeight())};
}
