/*
 * Builds the filter thumbnails. squareCrop scales a photo until its shorter side fills a square
 * and centres it, so the longer side is cut off evenly on both ends. makeThumbnails puts
 * "Original" first, then each filter's result in catalogue order, and stops at the first filter
 * that returns no picture.
 */
#include "tools/Thumbnails.h"

#include "effects/FilteredPicture.h"
#include "platform/graphics/BitmapContext.h"

#include <algorithm>

namespace assets {

graphics::ImagePtr squareCrop(const graphics::Image& photo, int side) {
    auto canvas = graphics::BitmapContext::make(side, side, graphics::AlphaInfo::noneSkipFirst);
    // A canvas that cannot be made gives null rather than an error.
    if (!canvas)
        return nullptr;
    const graphics::Size size = photo.size();
    const double factor = side / std::min(size.width, size.height);
    const double width = size.width * factor, height = size.height * factor;
    canvas->context().drawImage(
        photo, graphics::Rect::make((side - width) / 2, (side - height) / 2, width, height));
    return canvas->makeImage();
}

foundation::Result<std::vector<NamedPicture>>
makeThumbnails(const std::vector<CatalogueFile>& catalogue, const graphics::ImagePtr& crop) {
    std::vector<NamedPicture> thumbnails{{"Original", crop}};
    for (const CatalogueFile& file : catalogue) {
        for (const FilterDataModelPtr& filter : file.filters) {
            auto thumbnail = effects::filteredPicture(*filter, crop);
            if (!thumbnail)
                return foundation::Error{"no picture from filter “" + filter->name + "” of " +
                                         file.baseName};
            // The first coal filter's picture is added a second time under the second name. It is
            // the same image object, pushed before the move below empties `thumbnail`.
            if (file.baseName == "LookupCoal" && filter == file.filters.front())
                thumbnails.push_back({"filter_coal_1", thumbnail});
            thumbnails.push_back({filter->templateImageName, std::move(thumbnail)});
        }
    }
    return thumbnails;
}

} // namespace assets
