//===- platform/graphics/NamedImage.h - Pictures of the asset catalogue -----===//
//
// Named pictures live in the main bundle's assets/images folder, one file per
// name, looked for in this order:
//   <name>.svg      drawn at the asked scale, its size in points being the
//                   document's own size;
//   <name>@<n>x.png a bitmap drawn for scale n, when the asked scale is n;
//   <name>.png      a bitmap at scale 1.
// Decoded pictures are kept per name and scale for the life of the process. A
// missing or broken picture answers null and is reported once on the console.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <string_view>

namespace graphics {

ImagePtr namedImage(std::string_view name, double scale);

} // namespace graphics
