//===- platform/photos/ExifDate.h - When a photo was taken -----------------===//
//
// Reads the EXIF DateTimeOriginal of a JPEG (the moment the camera took the
// picture) through libexif. The tag holds local time without a zone, so it is
// read as the local time of this machine, as the phone reads it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/Asset.h"

#include <cstdint>
#include <optional>
#include <span>

namespace photos::detail {

// Absent when the bytes carry no EXIF block, no such tag, or a value that is not
// a date in the form "YYYY:MM:DD HH:MM:SS".
std::optional<Date> exifDateTimeOriginal(std::span<const std::uint8_t> jpegBytes);

} // namespace photos::detail
