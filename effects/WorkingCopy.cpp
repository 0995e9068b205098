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

// The renderer that draws the working copy of a picture larger than it: at the
// main screen's scale, but never with more pixels than the photo has, since
// enlarging would only make every filter slower and its lines and grain finer
// than the photo's detail.
graphics::ImageRenderer workingCopyRenderer(const graphics::Image& image) {
    const graphics::Size size = image.size();
    const double longer = std::max(size.width, size.height);
    const double scale = std::min(graphics::ImageRendererFormat::preferred().scale,
                                  longer * image.scale() / workingCopyLongestSide);
    return graphics::ImageRenderer(workingCopySize(size), {scale, false});
}

} // namespace

graphics::ImagePtr effects::workingCopy(const graphics::ImagePtr& image) {
    const graphics::Size size = image->size();
    if (fitsAsItIs(size))
        return image;
    const graphics::Size points = workingCopySize(size);
    const graphics::ImageRenderer renderer = workingCopyRenderer(*image);
    // An upright photo is shrunk on all cores (a box filter over the stored
    // pixels): a 24 MP photo in tens of milliseconds, where one drawing pass
    // takes hundreds. The copy keeps the size in points to the bit.
    if (image->orientation() == graphics::Orientation::up) {
        const auto shrunk =
            common::resizedToPixels(*image, renderer.pixelWidth(), renderer.pixelHeight());
        if (shrunk && shrunk->bitmap())
            return std::make_shared<graphics::Image>(
                shrunk->bitmap(), points, renderer.format().scale, graphics::Orientation::up);
    }
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(*image, graphics::Rect{{0, 0}, points});
    });
}

graphics::Size effects::workingCopyPixelSize(const graphics::Image& image) {
    if (fitsAsItIs(image.size()))
        return image.pixelSize();
    const graphics::ImageRenderer renderer = workingCopyRenderer(image);
    return {static_cast<double>(renderer.pixelWidth()),
            static_cast<double>(renderer.pixelHeight())};
}
