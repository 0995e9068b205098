/*
 * Converts BGRA pixel rows between premultiplied and straight alpha, and reorders them into RGBA
 * or RGB. `premultiplyRow` works in place; the other two read one buffer and write another.
 */
#include "platform/graphics/PixelConversion.h"

namespace graphics::detail {

namespace {

std::uint8_t multiply(unsigned value, unsigned alpha) {
    // Computes value × alpha / 255 rounded to nearest, without a division. For example, 200 × 128
    // gives t = 25728 and a result of 100, against the exact value 100.39.
    const unsigned t = value * alpha + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

std::uint8_t divide(unsigned value, unsigned alpha) {
    // Rounds value × 255 / alpha. A channel larger than its alpha would give more than 255, so the
    // result is capped there.
    const unsigned straight = (value * 255 + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
}

} // namespace

void premultiplyRow(std::uint8_t* p, int width) {
    for (int x = 0; x < width; ++x, p += 4) {
        const unsigned a = p[3];
        // Multiplying by 255 leaves every channel unchanged, so opaque pixels are skipped.
        if (a == 255)
            continue;
        p[0] = multiply(p[0], a);
        p[1] = multiply(p[1], a);
        p[2] = multiply(p[2], a);
    }
}

void unpremultiplyRowToRgba(const std::uint8_t* in, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        const unsigned a = in[3];
        if (a == 0) {
            // Zero alpha writes zeros, which avoids a division by zero.
            out[0] = out[1] = out[2] = out[3] = 0;
        } else if (a == 255) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        } else {
            out[0] = divide(in[2], a);
            out[1] = divide(in[1], a);
            out[2] = divide(in[0], a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

void bgraRowToRgb(const std::uint8_t* in, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

} // namespace graphics::detail
