/*
 * Paints each named texture as a 768-pixel square by calling a per-pixel shader for every pixel.
 * Each shader mixes the noise functions of Noise.h, each call with its own fixed seed number, and
 * keeps its level near a chosen base. makeTextures pairs each shader with its asset name and
 * paints them in list order. paint clamps every channel to 0–1 and writes opaque byte pixels.
 */
#include "tools/Textures.h"

#include "tools/Noise.h"
#include "tools/Rgb.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace assets {
namespace {

constexpr int textureSize = 768;

using Shader = std::function<Rgb(double x, double y)>;

// The shader gets integer pixel positions as doubles. Each pixel's four bytes are written blue,
// green, red, then 255, and every pixel is written, so the bitmap needs no clearing first.
graphics::ImagePtr paint(const Shader& shader) {
    auto bitmap =
        graphics::Bitmap::make(textureSize, textureSize, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < textureSize; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < textureSize; ++x) {
            const Rgb c = shader(x, y);
            // Out-of-range colours saturate here rather than wrapping: 0.5 gives lround(127.5) =
            // 128, and 1.2 clamps to 1 and gives 255.
            row[4 * x] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
            row[4 * x + 1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
            row[4 * x + 2] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

// Short fibres: fine noise stretched along a slowly turning direction.
double fibres(double x, double y, std::uint32_t seed) {
    // The noise is sampled at a 180-pixel scale, so the fibre direction turns only slowly across
    // the picture.
    const double angle = valueNoise(x / 180, y / 180, seed) * std::numbers::pi;
    const double u = x * std::cos(angle) + y * std::sin(angle);
    const double v = -x * std::sin(angle) + y * std::cos(angle);
    // Scaling u by 9 and v by 1.3 stretches the noise about seven times longer along the turned
    // direction than across it, which gives the short strands.
    return valueNoise(u / 9, v / 1.3, seed + 7);
}

Rgb paperGrain(double x, double y) {
    // Each part is centred by subtracting 0.5, so the grain sits around 0.5 and only its variation
    // shows under hard light. The small channel offsets warm the grey slightly.
    const double fine = latticeValue(static_cast<int>(x), static_cast<int>(y), 11) - 0.5;
    const double cloud = fractalNoise(x / 90, y / 90, 4, 12) - 0.5;
    const double grain = 0.5 + 0.09 * fine + 0.08 * cloud + 0.06 * (fibres(x, y, 13) - 0.5);
    return {grain + 0.015, grain + 0.005, grain - 0.02};
}

Rgb charcoalGrain(double x, double y) {
    // Coarse tooth of charcoal paper: bright ridges where the stick skips.
    const double tooth = fractalNoise(x / 3.2, y / 3.2, 2, 21);
    const double streak = valueNoise((x + y) / 40, (x - y) / 2.5, 22);
    const double fleck = latticeValue(static_cast<int>(x), static_cast<int>(y), 23) - 0.5;
    const double level = 0.47 + 0.22 * (tooth - 0.5) + 0.1 * (streak - 0.5) + 0.06 * fleck;
    return grey(level);
}

Rgb canvasWeave(double x, double y) {
    // sin(x·π/3) repeats every 6 pixels, so its square repeats every 3. Alternating 6-pixel
    // checker cells take either the vertical or the horizontal threads.
    const double warp = std::sin(x * std::numbers::pi / 3.0);
    const double weft = std::sin(y * std::numbers::pi / 3.0);
    const bool over = (static_cast<int>(x / 6) + static_cast<int>(y / 6)) % 2 == 0;
    const double thread = over ? 0.5 + 0.5 * warp * warp : 0.5 + 0.5 * weft * weft;
    const double slub = fractalNoise(x / 25, y / 25, 3, 31) - 0.5;
    // thread runs from 0.5 to 1, so before the slub the level runs from 0.36 + 0.12 = 0.48 to 0.36
    // + 0.24 = 0.60.
    const double level = 0.43 + 0.24 * thread - 0.07 + 0.08 * slub;
    return {level + 0.02, level + 0.01, level - 0.02};
}

// Unprimed canvas for drawing on: the weave of `canvasWeave` on a beige ground,
// so hard light tints white paper the colour of raw linen.
Rgb rawCanvas(double x, double y) {
    const Rgb weave = canvasWeave(x, y);
    // A weave level of 0.54 becomes red 0.513, green 0.486 and blue 0.41, a beige that hard light
    // passes on to white.
    return Rgb{weave.r * 0.95, weave.g * 0.9, weave.b * 0.76};
}

Rgb crumpled(double x, double y) {
    // Folds: creases where ridged noise turns sharply, lit from the top left.
    const auto ridge = [](double px, double py) {
        // 1 − |2n − 1| peaks where the noise crosses 0.5, giving sharp ridges along those
        // crossings.
        return 1 - std::fabs(2 * fractalNoise(px / 130, py / 130, 5, 41) - 1);
    };
    // The difference across a two-pixel diagonal step acts as light from the top left. The 4.5
    // gain makes gentle slopes visible, and steep ones are clipped by paint.
    const double slope = ridge(x - 1, y - 1) - ridge(x + 1, y + 1);
    return grey(0.5 + 4.5 * slope + 0.03 * (latticeValue(int(x), int(y), 42) - 0.5));
}

// Washes and blooms with pigment settling in the paper's tooth; no hard edges,
// which hard light would draw as dark veins across the picture.
Rgb watercolour(double x, double y) {
    const double wash = fractalNoise(x / 160, y / 160, 5, 51);
    // The bloom starts where the noise passes 0.45 and is full by 0.75. It lowers the level by at
    // most 0.07.
    const double bloom = smoothstep(0.45, 0.75, fractalNoise(x / 60, y / 60, 3, 52));
    const double granulation = fractalNoise(x / 2.2, y / 2.2, 2, 53) - 0.5;
    const double level = 0.56 + 0.1 * (wash - 0.5) - 0.07 * bloom + 0.07 * granulation;
    return {level + 0.01, level, level - 0.01};
}

// Pencil strokes along `angle` lanes of uneven pressure. Between strokes the
// texture sits above mid grey: hard light leaves white paper white and lightens
// only shaded areas there, so strokes show in the shadows, as hatching does.
double strokes(double x, double y, double angle, double spacing, double width, std::uint32_t seed) {
    const double along = x * std::cos(angle) + y * std::sin(angle);
    const double across = -x * std::sin(angle) + y * std::cos(angle);
    // Lanes are bands of `spacing` pixels across the stroke direction. Multiplying the lane index
    // by 3.1 moves each lane to a different part of the noise, so neighbouring strokes press
    // differently.
    const double lane = std::floor(across / spacing);
    const double pressure = 0.4 + 0.6 * valueNoise(along / 45, lane * 3.1, seed);
    // offset is the distance from the lane centre. With spacing 5 and across 12.3, lane is 2 and
    // offset is 12.3 − 10 − 2.5 = −0.2.
    const double offset = across - lane * spacing - spacing / 2;
    // At offset = width the stroke falls to about 0.37 of its pressure.
    return pressure * std::exp(-std::pow(offset / width, 2));
}

Rgb hatching(double x, double y) {
    const double first = strokes(x, y, std::numbers::pi / 4, 5, 1.0, 61);
    const double second = strokes(x, y, -std::numbers::pi / 4, 6, 0.9, 63);
    // Taking the stronger stroke instead of their sum keeps crossings from darkening twice.
    const double stroke = std::max(first, second);
    // This runs from 0.74 between strokes down to 0.40 under a full-pressure stroke.
    return grey(0.74 - 0.34 * stroke + 0.03 * (valueNoise(x / 4, y / 4, 62) - 0.5));
}

Rgb pencilStrokes(double x, double y) {
    const double stroke = strokes(x, y, std::numbers::pi / 3, 4, 0.9, 131);
    const double grain = latticeValue(int(x), int(y), 132) - 0.5;
    return grey(0.68 - 0.22 * stroke + 0.05 * grain);
}

// Soft pencil smudged with a finger: wide, faint strokes and a cloudy rub.
Rgb softPencilStrokes(double x, double y) {
    const double stroke = strokes(x, y, std::numbers::pi / 5, 7, 2.2, 141);
    const double rub = fractalNoise(x / 40, y / 40, 3, 142) - 0.5;
    return grey(0.66 - 0.12 * stroke + 0.06 * rub);
}

// Newsprint: a grid of ink dots; hard light darkens dot centres and lightens
// the paper between them.
Rgb halftone(double x, double y) {
    constexpr double period = 5;
    // The dot grid is turned by 0.26 radians. du and dv give the position inside a 5-pixel cell,
    // from −0.5 to 0.5, with 0 at its centre.
    const double u = x * std::cos(0.26) + y * std::sin(0.26);
    const double v = -x * std::sin(0.26) + y * std::cos(0.26);
    const double du = u / period - std::floor(u / period) - 0.5;
    const double dv = v / period - std::floor(v / period) - 0.5;
    // The dot is solid to 0.2 of a cell (1 pixel) from the centre and is gone by 0.42 (2.1
    // pixels).
    const double dot = 1 - smoothstep(0.2, 0.42, std::sqrt(du * du + dv * dv));
    const double fibre = fibres(x, y, 151) - 0.5;
    return {0.66 - 0.32 * dot + 0.03 * fibre, 0.65 - 0.32 * dot + 0.03 * fibre,
            0.6 - 0.3 * dot + 0.03 * fibre};
}

Rgb chalkDust(double x, double y) {
    const double dust = fractalNoise(x / 2.5, y / 2.5, 2, 71);
    const double smear = fractalNoise(x / 120, y / 40, 4, 72);
    return grey(0.5 + 0.25 * (dust - 0.5) + 0.1 * (smear - 0.5));
}

Rgb filmGrain(double x, double y) {
    // Averaging a pixel's lattice value with its right and lower neighbours softens the
    // single-pixel speckle into small clumps.
    const double grain = (latticeValue(int(x), int(y), 81) + latticeValue(int(x) + 1, int(y), 81) +
                          latticeValue(int(x), int(y) + 1, 81)) /
                             3 -
                         0.5;
    return grey(0.5 + 0.16 * grain);
}

Rgb linen(double x, double y) {
    const double threads =
        valueNoise(x / 1.6, y / 40, 91) * 0.5 + valueNoise(x / 40, y / 1.6, 92) * 0.5;
    const double level = 0.5 + 0.16 * (threads - 0.5);
    return {level + 0.01, level + 0.01, level - 0.01};
}

Rgb creamPaper(double x, double y) {
    const double cloud = fractalNoise(x / 120, y / 120, 4, 101) - 0.5;
    const double fibre = fibres(x, y, 102) - 0.5;
    const double level = 0.93 + 0.04 * cloud + 0.03 * fibre;
    return {level + 0.02, level, level - 0.07};
}

Rgb oldPaper(double x, double y) {
    // u and v measure from the centre as fractions of the texture side, so the browning scales
    // with textureSize.
    const double u = x / textureSize - 0.5, v = y / textureSize - 0.5;
    // After the 1.4 factor, browning begins about 0.18 of the side from the centre and is full by
    // about 0.54, so the corners (about 0.71 out) are fully browned.
    const double edge = smoothstep(0.25, 0.75, std::sqrt(u * u + v * v) * 1.4);
    const double stain = smoothstep(0.55, 0.8, fractalNoise(x / 110, y / 110, 5, 111));
    const double fibre = fibres(x, y, 112) - 0.5;
    const Rgb paper{0.92, 0.84, 0.68};
    const Rgb foxing{0.66, 0.48, 0.3};
    // The foxing weight reaches at most 0.55 + 0.35 = 0.9, so some paper colour always remains.
    return mix(paper, foxing, 0.55 * edge + 0.35 * stain) + grey(0.05 * fibre);
}

Rgb greyBoard(double x, double y) {
    const double cloud = fractalNoise(x / 70, y / 70, 5, 121) - 0.5;
    const double level = 0.82 + 0.08 * cloud + 0.03 * (fibres(x, y, 122) - 0.5);
    return {level - 0.01, level, level + 0.02};
}

} // namespace

std::vector<NamedPicture> makeTextures() {
    // The order of this list is the order of the returned pictures. The names are the asset names
    // that blends look up.
    const std::pair<const char*, Shader> shaders[] = {
        {"texture_paper_grain", paperGrain},
        {"texture_charcoal_grain", charcoalGrain},
        {"texture_canvas", canvasWeave},
        {"texture_raw_canvas", rawCanvas},
        {"texture_pencil_strokes", pencilStrokes},
        {"texture_soft_pencil", softPencilStrokes},
        {"texture_halftone", halftone},
        {"texture_crumpled", crumpled},
        {"texture_watercolor", watercolour},
        {"texture_hatching", hatching},
        {"texture_chalk", chalkDust},
        {"texture_film_grain", filmGrain},
        {"texture_linen", linen},
        {"texture_cream_paper", creamPaper},
        {"texture_old_paper", oldPaper},
        {"texture_grey_board", greyBoard},
    };
    std::vector<NamedPicture> textures;
    // Each texture costs 768 × 768 shader calls, and many shaders call fibres or fractalNoise more
    // than once per pixel.
    for (const auto& [name, shader] : shaders)
        textures.push_back({name, paint(shader)});
    return textures;
}

} // namespace assets
