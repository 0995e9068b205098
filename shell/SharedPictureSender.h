//===- shell/SharedPictureSender.h - Leaving a picture for the program ----===//
//
// The sending end of sharing a picture with the program (the receiving end is
// app/SharedPictureReceiver.h). What the share extension does on this
// platform, for `velmora-share` and for a file dropped on the window: it takes
// a picture file, checks by its first bytes that it is a JPEG, PNG or WebP
// picture, decodes it under the pixel limit the program decodes with
// (graphics::decodePixelLimit), and stores its bytes, unchanged, under
// "ShareExtensionDataIdentifier" in the defaults suite of the app group that
// the bundle's AppGroup.json names ("AppGroupIdentifier"). The program takes
// it from there when its scene next becomes active.
//
// A file that is not such a picture, does not decode (a signature followed by
// nothing sensible, more pixels than the limit), is empty, is not a regular
// file, or is larger than `maximumSharedBytes` is refused before anything is
// written, so whatever waits in the suite stays as it was. The file is read
// once, never more than one byte past the limit, even while it grows.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* shareExtensionDataKey = "ShareExtensionDataIdentifier";
inline constexpr std::uintmax_t maximumSharedBytes = 64ull << 20;

enum class PictureSignature { jpeg, png, webp };

namespace shell {

// The format the bytes start like, or none.
std::optional<PictureSignature> pictureSignature(const foundation::Data& bytes);

// The app group's identifier from the bundle; an error when AppGroup.json lacks it.
foundation::Result<std::string> appGroupIdentifier();

// Stores the file's bytes for the program; the error says why the file was refused
// (`unsupported`, `corrupt`, `tooLarge`, `empty`) or could not be read or stored.
foundation::Result<void> sendSharedPicture(const std::filesystem::path& file);

} // namespace shell
