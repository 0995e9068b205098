/*
 * Measures two figures on bitmaps of four bytes per pixel: the mean per-channel distance between
 * two pictures, and the share of a picture's pixels dark enough to read as black. Both walk the
 * rows directly and read only the first three bytes, so alpha never counts.
 */
#include "tools/LookFigures.h"

#include <cstdlib>

namespace assets {

double meanDifference(const graphics::Image& first, const graphics::Image& second) {
    const auto& a = first.bitmap();
    const auto& b = second.bitmap();
    // A missing bitmap, a size mismatch or an empty picture reports the largest distance, 255, and
    // never divides by zero.
    if (!a || !b || a->width() != b->width() || a->height() != b->height() || a->width() == 0 ||
        a->height() == 0)
        return 255;
    double total = 0;
    for (int y = 0; y < a->height(); ++y) {
        const std::uint8_t* p = a->row(y);
        const std::uint8_t* q = b->row(y);
        long row = 0;
        for (int x = 0; x < a->width(); ++x)
            for (int channel = 0; channel < 3; ++channel)
                row += std::abs(p[4 * x + channel] - q[4 * x + channel]);
        total += static_cast<double>(row);
    }
    return total / (3.0 * a->width() * a->height());
}

double nearBlackShare(const graphics::Image& picture) {
    const auto& bitmap = picture.bitmap();
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0)
        return 0;
    long dark = 0;
    const double limit = nearBlackLuminance * 255;
    for (int y = 0; y < bitmap->height(); ++y) {
        const std::uint8_t* p = bitmap->row(y);
        for (int x = 0; x < bitmap->width(); ++x, p += 4)
            dark += 0.0721 * p[0] + 0.7154 * p[1] + 0.2125 * p[2] <= limit ? 1 : 0;
    }
    return static_cast<double>(dark) / (static_cast<double>(bitmap->width()) * bitmap->height());
}

} // namespace assets
