/*
 * Makes and checks local identifiers made of a 36-character UUID of uppercase hex in 8-4-4-4-12
 * groups, followed by a slash suffix: /L0/001 for assets and /L0/040 for albums.
 */
#include "platform/photos/LocalIdentifier.h"

#include <array>
#include <cstdint>
#include <random>

namespace photos::detail {

namespace {

std::string makeUuid() {
    // Each thread keeps its own generator, seeded once. Each of the 16 bytes takes the low 8 bits
    // of one 64-bit draw.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes;
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

constexpr std::string_view assetSuffix = "/L0/001";

} // namespace

std::string makeAssetIdentifier() {
    return makeUuid() + std::string(assetSuffix);
}

std::string makeCollectionIdentifier() {
    return makeUuid() + "/L0/040";
}

// With no slash, find returns npos and the whole string is answered.
std::string_view uuidOf(std::string_view localIdentifier) {
    return localIdentifier.substr(0, localIdentifier.find('/'));
}

// Accepts only uppercase hex, which is exactly what makeUuid writes. A lowercase stem is rejected,
// so adoption then makes a fresh identifier.
std::optional<std::string> assetIdentifierWithUuid(std::string_view uuid) {
    if (uuid.size() != 36)
        return std::nullopt;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const char c = uuid[i];
        const bool wanted = (i == 8 || i == 13 || i == 18 || i == 23)
                                ? c == '-'
                                : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (!wanted)
            return std::nullopt;
    }
    return std::string(uuid) + std::string(assetSuffix);
}

} // namespace photos::detail
