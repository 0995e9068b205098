/*
 * Reads the Orientation tag from an EXIF APP1 payload, and builds a payload holding only that tag,
 * both through libexif. ExifDataHandle drops its reference with exif_data_unref on every return.
 */
#include "platform/graphics/ExifBlock.h"

#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <memory>

namespace graphics::detail {

namespace {

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataHandle = std::unique_ptr<ExifData, ExifDataRelease>;

} // namespace

bool isExifBlock(std::span<const std::uint8_t> block) {
    // The literal's implicit terminator makes six bytes: Exif followed by two zero bytes.
    constexpr char header[] = "Exif\0";
    return block.size() >= 6 && std::memcmp(block.data(), header, 6) == 0;
}

Orientation orientationFromExifBlock(std::span<const std::uint8_t> block) {
    if (!isExifBlock(block))
        return Orientation::up;
    ExifDataHandle exif(exif_data_new());
    if (!exif)
        return Orientation::up;
    // Only the tag is wanted: skip the maker notes and the fix-ups libexif would
    // otherwise run over the whole block.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(exif.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(exif.get(), block.data(), static_cast<unsigned>(block.size()));
    ExifEntry* entry = exif_data_get_entry(exif.get(), EXIF_TAG_ORIENTATION);
    // Reading two bytes needs a SHORT entry with at least one component and two bytes of data.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return Orientation::up;
    // Decoded in the byte order that the block's TIFF header declares.
    return orientationFromExif(exif_get_short(entry->data, exif_data_get_byte_order(exif.get())));
}

std::vector<std::uint8_t> exifBlockWithOrientation(Orientation orientation) {
    ExifDataHandle exif(exif_data_new());
    if (!exif)
        return {};
    exif_data_set_byte_order(exif.get(), EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    if (!entry)
        return {};
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    // libexif initializes only an entry that already has a parent, which is why the entry is added
    // first.
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    // Drops this reference. The IFD keeps its own, so entry stays usable.
    exif_entry_unref(entry);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL,
                   static_cast<ExifShort>(exifValue(orientation)));
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif.get(), &bytes, &size);
    std::vector<std::uint8_t> block(bytes, bytes + size);
    // The saved bytes are copied out, then released with free.
    std::free(bytes);
    return block;
}

} // namespace graphics::detail
