//===- platform/photos/Originals.h - The library's original files ----------===//
//
// Each asset's original is one file in Photos/Originals, named after the UUID of
// the asset's local identifier. A picture handed to the library as pixels is
// stored losslessly as PNG when it carries transparency (any pixel not fully
// opaque), and as JPEG at quality 0.95 (full-resolution colour) otherwise; a
// JPEG keeps the picture's orientation in its EXIF tag, a PNG is drawn upright
// first. An imported file is kept byte for byte.
//
// Files are written atomically (a hidden temporary file, then a rename), so a
// name in the folder is always a whole file. LibraryUpkeep.h removes what a crash
// may leave behind.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"

#include <filesystem>
#include <optional>
#include <string>

namespace photos::detail {

constexpr double savedJpegQuality = 0.95;

struct PreparedOriginal {
    foundation::Data bytes;
    // Without the dot: "jpg", "png", "webp".
    std::string extension;
    int pixelWidth = 0;
    int pixelHeight = 0;
    // For imported files: their EXIF date or modification time.
    std::optional<Date> creationDate;
};

bool carriesTransparency(const graphics::Bitmap& bitmap);

foundation::Result<PreparedOriginal> originalFromImage(const graphics::ImagePtr& image);
// Refuses files that do not decode as a picture.
foundation::Result<PreparedOriginal> originalFromFile(const std::filesystem::path& file);

} // namespace photos::detail
