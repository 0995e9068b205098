/*
 * Stores a picture file's bytes in the app group's defaults under `shareExtensionDataKey`. The
 * size, content and first-bytes checks come first, so a refused file writes nothing. The group
 * identifier is read from the bundle's AppGroup.json.
 */
#include "shell/ShareHandOver.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/UserDefaults.h"

using foundation::Error;
using foundation::ErrorKind;

namespace {

// Checks the length before `substr`, so data shorter than `offset` plus the magic answers false
// instead of throwing.
bool startsWith(const foundation::Data& bytes, std::size_t offset, std::string_view magic) {
    const auto view = bytes.asStringView();
    return view.size() >= offset + magic.size() && view.substr(offset, magic.size()) == magic;
}

} // namespace

std::optional<PictureSignature> pictureSignature(const foundation::Data& bytes) {
    if (startsWith(bytes, 0, "\xFF\xD8\xFF"))
        return PictureSignature::jpeg;
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n"))
        return PictureSignature::png;
    // For WebP, "RIFF" opens the data and "WEBP" follows at offset 8, so at least 12 bytes are
    // needed.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return PictureSignature::webp;
    return std::nullopt;
}

foundation::Result<std::string> appGroupIdentifier() {
    auto group = foundation::Bundle::main().jsonObject("AppGroup", "json");
    if (!group)
        return group.error();
    const auto identifier = group.value().find("AppGroupIdentifier");
    // A missing, non-string or empty identifier is reported as a corrupt bundle rather than used.
    if (identifier == group.value().end() || !identifier->is_string() ||
        identifier->get<std::string>().empty())
        return Error{ErrorKind::corrupt, "the bundle's AppGroup.json names no app group"};
    return identifier->get<std::string>();
}

foundation::Result<void> handOverPicture(const std::filesystem::path& file) {
    std::error_code error;
    // The size is taken from the file system before reading, so empty or oversized files are
    // refused without reading them.
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return Error{ErrorKind::notFound, "cannot read " + file.string() + ": " + error.message()};
    if (size == 0)
        return Error{ErrorKind::empty, file.string() + " is empty"};
    if (size > maximumSharedBytes)
        return Error{ErrorKind::tooLarge, file.string() + " is larger than " +
                                              std::to_string(maximumSharedBytes >> 20) + " MiB"};
    auto bytes = foundation::readFile(file);
    if (!bytes)
        return Error{ErrorKind::io, bytes.error().message};
    // Only the first bytes are checked; the picture is not decoded here.
    if (!pictureSignature(bytes.value()))
        return Error{ErrorKind::unsupported, file.string() + " is not a JPEG, PNG or WebP picture"};
    const auto group = appGroupIdentifier();
    if (!group)
        return group.error();
    auto suite = foundation::UserDefaults::suite(group.value());
    if (!suite)
        return Error{ErrorKind::io, "cannot open the app group's defaults"};
    suite->set(shareExtensionDataKey, bytes.value());
    // Reads the value back and compares it, so any difference from the file's bytes is reported as
    // a storage failure.
    if (suite->data(shareExtensionDataKey) != bytes.value())
        return Error{ErrorKind::io, "the picture could not be stored in the app group's defaults"};
    return {};
}
