/*
 * Turns a picture, given either as pixels or as a file, into a PreparedOriginal: the bytes to
 * store, their extension, the pixel size and, for files, a creation date. originalFromImage writes
 * PNG only when carriesTransparency finds a pixel whose alpha is under 255, and draws the picture
 * upright first. Otherwise it encodes JPEG at savedJpegQuality from the image as given.
 * originalFromFile keeps the bytes it read unchanged; it decodes them only to refuse non-pictures
 * and to measure their size, and it dates the file from EXIF for JPEG or else from the
 * modification time.
 */
#include "platform/photos/Originals.h"

#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/photos/ExifDate.h"

#include <cmath>

namespace photos::detail {

namespace {

using foundation::Error;
using foundation::Result;

// Imports larger than this are refused unread; no camera writes such files.
constexpr std::size_t maximumImportBytes = 512u * 1024 * 1024;

// An image that is already upright is returned as it is; any other is drawn into a new image
// through ImageRenderer, so the drawing applies the orientation to the pixels.
graphics::ImagePtr upright(const graphics::ImagePtr& image) {
    if (image->orientation() == graphics::Orientation::up)
        return image;
    const auto size = image->pixelSize();
    return graphics::ImageRenderer(size, {1, false}).image([&](graphics::GraphicsContext& context) {
        context.drawImage(*image, graphics::Rect{{0, 0}, size});
    });
}

// Every format other than png and webp maps to "jpg", jpeg and any unrecognised format alike.
const char* extensionFor(graphics::ImageFormat format) {
    switch (format) {
    case graphics::ImageFormat::png:
        return "png";
    case graphics::ImageFormat::webp:
        return "webp";
    default:
        return "jpg";
    }
}

// A file whose time cannot be read gives nullopt rather than a failure. The file-clock time is
// converted to system time and then truncated to Date's duration.
std::optional<Date> modificationDate(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return std::chrono::time_point_cast<Date::duration>(std::chrono::file_clock::to_sys(written));
}

} // namespace

// An opaque bitmap returns false without being scanned; otherwise the scan stops at the first
// pixel whose alpha is not 255.
bool carriesTransparency(const graphics::Bitmap& bitmap) {
    if (bitmap.isOpaque())
        return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // The byte at offset 3 of each pixel is read as alpha: in a 2×1 row with alphas 255
            // and 254, the result is true at x = 1.
            if (row[x * graphics::Bitmap::bytesPerPixel + 3] != 255)
                return true;
        }
    }
    return false;
}

Result<PreparedOriginal> originalFromImage(const graphics::ImagePtr& image) {
    if (!image || !image->bitmap())
        return Error{"Photos: the picture to save has no pixels"};
    PreparedOriginal original;
    const auto size = image->pixelSize();
    // lround rounds the floating-point size to the nearest integer, so a width of 1919.6 is stored
    // as 1920.
    original.pixelWidth = static_cast<int>(std::lround(size.width));
    original.pixelHeight = static_cast<int>(std::lround(size.height));
    if (carriesTransparency(*image->bitmap())) {
        const auto drawn = upright(image);
        // Drawing upright can give an image without a bitmap, which is reported as too large.
        if (!drawn->bitmap())
            return Error{"Photos: the picture is too large to save"};
        auto encoded = graphics::encodePng(*drawn);
        if (!encoded)
            return Error{"Photos: cannot encode the picture: " + encoded.error().message};
        original.bytes = std::move(encoded).value();
        original.extension = "png";
    } else {
        // The original image is encoded here, not an upright copy.
        auto encoded = graphics::encodeJpeg(*image, savedJpegQuality);
        if (!encoded)
            return Error{"Photos: cannot encode the picture: " + encoded.error().message};
        original.bytes = std::move(encoded).value();
        original.extension = "jpg";
    }
    return original;
}

Result<PreparedOriginal> originalFromFile(const std::filesystem::path& file) {
    // readFile refuses files over maximumImportBytes before reading them.
    auto bytes = foundation::readFile(file, maximumImportBytes);
    if (!bytes)
        return Error{"Photos: cannot import: " + bytes.error().message};
    // The format is taken from the raw bytes; decoding only checks that they are a picture and
    // gives the size.
    const auto format = graphics::detectImageFormat(bytes.value().bytes());
    auto decoded = graphics::decodeImage(bytes.value());
    if (!decoded)
        return Error{"Photos: cannot import " + file.string() + ": " + decoded.error().message};
    PreparedOriginal original;
    const auto size = decoded.value()->pixelSize();
    original.pixelWidth = static_cast<int>(std::lround(size.width));
    original.pixelHeight = static_cast<int>(std::lround(size.height));
    original.extension = extensionFor(format);
    if (format == graphics::ImageFormat::jpeg)
        original.creationDate = exifDateTimeOriginal(bytes.value().bytes());
    // A non-JPEG file, or a JPEG without that EXIF date, falls back to the modification time; the
    // date can still end up empty.
    if (!original.creationDate)
        original.creationDate = modificationDate(file);
    original.bytes = std::move(bytes).value();
    return original;
}

} // namespace photos::detail
