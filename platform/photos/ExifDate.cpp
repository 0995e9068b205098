/*
 * Reads the DateTimeOriginal tag from a JPEG's EXIF sub-directory through libexif and parses its
 * first 19 characters as local time with sscanf and mktime; missing data, a wrong format or an
 * out-of-range field yields no date.
 */
#include "platform/photos/ExifDate.h"

#include <cstdio>
#include <ctime>
#include <libexif/exif-data.h>
#include <memory>

namespace photos::detail {

namespace {

// Drops libexif's reference on every return path.
struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

std::optional<Date> parseExifDate(const char* text, std::size_t size) {
    const std::string value(text, size);
    std::tm parts{};
    int consumed = 0;
    // The %n count must be 19, so "2021:3:04 10:00:00" fails even though six numbers matched.
    if (std::sscanf(value.c_str(), "%4d:%2d:%2d %2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6 ||
        consumed != 19)
        return std::nullopt;
    if (parts.tm_year < 1900 || parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 ||
        parts.tm_mday > 31 || parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applied at that local time.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

} // namespace

std::optional<Date> exifDateTimeOriginal(std::span<const std::uint8_t> jpegBytes) {
    if (jpegBytes.empty())
        return std::nullopt;
    std::unique_ptr<ExifData, ExifDataRelease> data(
        exif_data_new_from_data(jpegBytes.data(), static_cast<unsigned>(jpegBytes.size())));
    if (!data)
        return std::nullopt;
    ExifEntry* entry =
        exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    // Fewer than 19 bytes cannot hold "YYYY:MM:DD HH:MM:SS"; anything past 19 bytes is ignored.
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size < 19)
        return std::nullopt;
    return parseExifDate(reinterpret_cast<const char*>(entry->data), 19);
}

} // namespace photos::detail
