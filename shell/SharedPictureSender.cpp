/*
 * Leaves a picture for the program in the app group's defaults. It reads the file once with a size
 * limit, checks its signature, and decodes it to prove the program could open it. Only then does
 * it store the bytes and read them back. Any refusal happens before the write, so what waited in
 * the suite is left as it was.
 */
#include "shell/SharedPictureSender.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageDecoder.h"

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

std::optional<PictureSignature> shell::pictureSignature(const foundation::Data& bytes) {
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

foundation::Result<std::string> shell::appGroupIdentifier() {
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

foundation::Result<void> shell::sendSharedPicture(const std::filesystem::path& file) {
    // One read that stops a byte past the limit, whatever the file's size said
    // a moment before (it may still be growing), and refuses pipes and devices.
    auto bytes = foundation::readFile(file, maximumSharedBytes);
    // The read's own `tooLarge` is reworded to name the limit in MiB: 64 << 20 bytes shifted right
    // by 20 gives 64.
    if (!bytes && bytes.error().kind == ErrorKind::tooLarge)
        return Error{ErrorKind::tooLarge, file.string() + " is larger than " +
                                              std::to_string(maximumSharedBytes >> 20) + " MiB"};
    // Other read failures keep their kind and gain the file's name.
    if (!bytes)
        return Error{bytes.error().kind,
                     "cannot read " + file.string() + ": " + bytes.error().message};
    if (bytes.value().size() == 0)
        return Error{ErrorKind::empty, file.string() + " is empty"};
    if (!shell::pictureSignature(bytes.value()))
        return Error{ErrorKind::unsupported, file.string() + " is not a JPEG, PNG or WebP picture"};
    // The program decodes what waits under the same pixel limit; what it could
    // not open would be dropped there without a word, so it is refused here.
    if (auto decoded = graphics::decodeImage(bytes.value()); !decoded)
        return Error{
            // A decode that fails on size stays `tooLarge`; any other decode failure is reported
            // as `corrupt`.
            decoded.error().kind == ErrorKind::tooLarge ? ErrorKind::tooLarge : ErrorKind::corrupt,
            file.string() + " cannot be opened as a picture (" + decoded.error().message + ")"};
    const auto group = shell::appGroupIdentifier();
    if (!group)
        return group.error();
    auto suite = foundation::UserDefaults::suite(group.value());
    if (!suite)
        return Error{ErrorKind::io, "cannot open the app group's defaults"};
    // Both a refused write and a read-back that differs from the file's bytes count as failing to
    // store.
    if (!suite->set(shareExtensionDataKey, bytes.value()) ||
        suite->data(shareExtensionDataKey) != bytes.value())
        return Error{ErrorKind::io, "the picture could not be stored in the app group's defaults"};
    return {};
}
