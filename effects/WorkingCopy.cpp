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
    const graphics::Size points = workingCopySize(size);
    // An upright photo is shrunk on all cores (a box filter over the stored
    // pixels): a 24 MP photo in tens of milliseconds, where one drawing pass
    // takes hundreds. The copy keeps the size in points to the bit.
    if (image->orientation() == graphics::Orientation::up) {
        const graphics::ImageRenderer renderer(points);
        const auto shrunk = resizedToPixels(*image, renderer.pixelWidth(), renderer.pixelHeight());
        if (shrunk && shrunk->bitmap())
            return std::make_shared<graphics::Image>(
                shrunk->bitmap(), points, renderer.format().scale, graphics::Orientation::up);
    }
    return resized(*image, points);
}

graphics::Size workingCopyPixelSize(const graphics::Image& image) {
    const graphics::Size size = image.size();
    if (fitsAsItIs(size))
        return image.pixelSize();
    const graphics::ImageRenderer renderer(workingCopySize(size));
    return {static_cast<double>(renderer.pixelWidth()),
            static_cast<double>(renderer.pixelHeight())};
}
