/*
 * Picks 1 or 2 pixels a point from the desktop's facts in a fixed order: GDK_SCALE, then
 * QT_SCALE_FACTOR, then the display's density. A scale of 2 is then dropped back to 1 when the
 * usable height cannot show the phone's full height at that scale.
 */
#include "shell/DisplayScale.h"

#include <charconv>

namespace {

constexpr double hiDpiDensity = 144;
constexpr int pointsHigh = 844;

// Only a whole positive number counts. Text such as "2x" stops parsing before its end, and "0" or
// "-1" is not positive, so either answers none and the next source is consulted.
std::optional<double> number(std::optional<std::string_view> text) {
    if (!text)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size() || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

int shell::displayScale(const DisplayFacts& facts) {
    int scale = 1;
    if (auto gdk = number(facts.gdkScale))
        scale = *gdk >= 2 ? 2 : 1;
    else if (auto qt = number(facts.qtScaleFactor))
        scale = *qt >= 2 ? 2 : 1;
    else if (facts.dotsPerInch && *facts.dotsPerInch >= hiDpiDensity)
        scale = 2;
    // For example, at 160 dpi with a usable height of 1600 pixels: 1600 < 2 * 844 = 1688, so the
    // answer is 1.
    if (scale == 2 && facts.usableHeightPixels && *facts.usableHeightPixels < 2 * pointsHigh)
        return 1;
    return scale;
}
