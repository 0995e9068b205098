/*
 * Two formatters for text shown to people and written to the console. `shortestDecimal` takes the
 * digits and exponent of the shortest round-trip scientific text from std::to_chars and lays them
 * out either as plain digits or with an exponent. `formatByteCount` moves up through decimal units
 * while the rounded value would reach 1000, prints it with that unit's number of decimals, and
 * trims trailing zeros.
 */
#include "common/NumberFormatting.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Digits and decimal exponent of the shortest round-trip form of a finite, non-zero value.
struct ShortestDigits {
    std::string digits; // no leading zeros, no decimal point
    int exponent;       // value = 0.d1d2d3... × 10^(exponent + 1)
};

// std::to_chars with a format but no precision writes the shortest text that reads back as the
// same double. For example, 1234.5 becomes "1.2345e+03", giving digits "12345" and exponent 3.
ShortestDigits shortestDigits(double magnitude) {
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::scientific);
    (void)ec;
    // 64 characters hold any double's shortest scientific form, so the error code is not checked.
    const std::string text(buffer.data(), end);
    const auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    return {mantissa, std::stoi(text.substr(ePos + 1))};
}

// Only text with a decimal point is trimmed, so "120" stays whole while "6.30" becomes "6.3" and
// "12.00" becomes "12".
std::string trimTrailingZeros(std::string text) {
    if (text.find('.') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string common::shortestDecimal(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";

    const std::string sign = value < 0 ? "-" : "";
    const auto [digits, exponent] = shortestDigits(std::fabs(value));

    // For example, 0.000015 has exponent -5 and gives "1.5e-05", and 1e16 has a single digit, so
    // it gives "1e+16" with no point.
    if (exponent < -4 || exponent >= 16) {
        std::string mantissa = digits.substr(0, 1);
        if (digits.size() > 1)
            mantissa += "." + digits.substr(1);
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        return sign + mantissa + exponentText;
    }
    if (exponent < 0)
        return sign + "0." + std::string(-exponent - 1, '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Whole numbers are padded with zeros and always end in ".0": 6 gives "6.0", and 1200 (digits
    // "12", exponent 3) gives "1200.0".
    if (digits.size() <= integerDigits)
        return sign + digits + std::string(integerDigits - digits.size(), '0') + ".0";
    // Otherwise the point goes after exponent + 1 digits: 1234.5 gives "1234.5".
    return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string common::formatByteCount(std::uint64_t bytes) {
    if (bytes == 0)
        return "Zero KB";
    if (bytes < 1000)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");

    struct Unit {
        const char* name;
        double size;
        int decimals;
    };
    static constexpr std::array<Unit, 6> units = {{{"KB", 1e3, 0},
                                                   {"MB", 1e6, 1},
                                                   {"GB", 1e9, 2},
                                                   {"TB", 1e12, 2},
                                                   {"PB", 1e15, 2},
                                                   {"EB", 1e18, 2}}};
    // For example, 999999 bytes is 999.999 KB, and 999.999 + 0.5 would round to 1000, so it moves
    // up to MB, where it prints "1.0" and trims to "1 MB". Unit growth stops at EB, where any
    // 64-bit count stays below about 18.45.
    std::size_t index = 0;
    // Move up a unit when the value would round to 1000 or more of the current one.
    while (index + 1 < units.size()) {
        const double scaled = static_cast<double>(bytes) / units[index].size;
        const double rounding = 0.5 * std::pow(10.0, -units[index].decimals);
        if (scaled + rounding < 1000)
            break;
        ++index;
    }
    const Unit& unit = units[index];
    char text[32];
    // 6300000 bytes prints as "6.3" MB and 1250000000 bytes as "1.25" GB.
    std::snprintf(text, sizeof text, "%.*f", unit.decimals, static_cast<double>(bytes) / unit.size);
    return trimTrailingZeros(text) + " " + unit.name;
}
