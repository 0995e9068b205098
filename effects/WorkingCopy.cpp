#include "effects/WorkingCopy.h"

#include "common/ImageHelpers.h"

#include <algorithm>

graphics::ImagePtr workingCopy(const graphics::ImagePtr& image) {
    const graphics::Size size = image->size();
    const double longer = std::max(size.width, size.height);
    if (longer <= workingCopyLongestSide)
        return image;
    // The longer side is set exactly rather than multiplied, so it is 500 to the bit.
    if (size.width >= size.height)
        return resized(*image,
                       {workingCopyLongestSide, size.height * workingCopyLongestSide / size.width});
    return resized(*image,
                   {size.width * workingCopyLongestSide / size.height, workingCopyLongestSide});
}
