//===- tools/Thumbnails.h - Filter thumbnails rendered by the engine -------===//
//
// Every catalogue filter's thumbnail (its "template_image_name") is the filter
// itself run on a square crop of a sample photograph, so the strip shows what a
// tap will do. Besides those: "Original" (the crop unfiltered) and
// "filter_coal_1" (the stand-in for a missing thumbnail: the first coal look).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"
#include "tools/Textures.h"

#include <vector>

namespace assets {

// A square crop of the middle of `photo`, `side` pixels a side.
graphics::ImagePtr squareCrop(const graphics::Image& photo, int side);

struct CatalogueFile {
    std::string baseName;
    std::vector<FilterDataModelPtr> filters;
};

// The thumbnails, or an error naming the filter that delivered nothing.
foundation::Result<std::vector<NamedPicture>>
makeThumbnails(const std::vector<CatalogueFile>& catalogue, const graphics::ImagePtr& crop);

} // namespace assets
