#include "common/HexColor.h"

#include <cstdint>

graphics::Color colorFromHexString(std::string_view text) {
    // Like a scanner reading an unsigned 64-bit hexadecimal number: leading blanks and an
    // optional "0x" are skipped, digits are read until the first non-digit, and a number
    // too large for 64 bits reads as the largest one.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    std::uint64_t value = 0;
    bool overflowed = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        overflowed = overflowed || (value >> 60) != 0;
        value = (value << 4) | digit;
    }
    if (overflowed)
        value = UINT64_MAX;
    const auto channel = [value](int shift) {
        return ((value >> shift) & 0xFF) / 255.0;
    };
    return {channel(16), channel(8), channel(0), 1.0};
}
