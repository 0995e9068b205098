#include "tools/LookupTables.h"

#include "tools/Rgb.h"

#include <cmath>
#include <functional>

namespace assets {
namespace {

using ColourMap = std::function<Rgb(Rgb)>;

graphics::ImagePtr table(const ColourMap& map) {
    auto bitmap = graphics::Bitmap::make(512, 512, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < 512; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < 512; ++x) {
            const int tile = (y / 64) * 8 + x / 64;
            const Rgb in{(x % 64) / 63.0, (y % 64) / 63.0, tile / 63.0};
            const Rgb out = map(in);
            row[4 * x] = static_cast<std::uint8_t>(std::lround(clamp01(out.b) * 255));
            row[4 * x + 1] = static_cast<std::uint8_t>(std::lround(clamp01(out.g) * 255));
            row[4 * x + 2] = static_cast<std::uint8_t>(std::lround(clamp01(out.r) * 255));
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

double sCurve(double v, double strength) {
    const double s = smoothstep(0, 1, v);
    return v + (s - v) * strength;
}

// Pencil: a high-key graphite ramp; shadows stay mid grey, as pencil never
// reaches full black.
Rgb graphite(Rgb c) {
    const double l = std::pow(luminance(c), 0.75);
    return mix(Rgb{0.18, 0.19, 0.21}, Rgb{0.97, 0.96, 0.93}, sCurve(l, 0.4));
}

Rgb softPencil(Rgb c) {
    const double l = 0.25 + 0.75 * std::pow(luminance(c), 0.6);
    return mix(Rgb{0.33, 0.31, 0.3}, Rgb{0.98, 0.97, 0.94}, l);
}

Rgb colourPencil(Rgb c) {
    const double l = luminance(c);
    const Rgb lifted = saturate(c, 1.3) * 0.6 + grey(0.42);
    return mix(lifted, Rgb{0.98, 0.97, 0.94}, smoothstep(0.55, 1.0, l) * 0.8);
}

Rgb bluePencil(Rgb c) {
    return mix(Rgb{0.1, 0.2, 0.45}, Rgb{0.96, 0.97, 0.99}, std::pow(luminance(c), 0.7));
}

Rgb sepiaPencil(Rgb c) {
    return mix(Rgb{0.32, 0.2, 0.12}, Rgb{0.97, 0.93, 0.85}, std::pow(luminance(c), 0.7));
}

// Charcoal: deep warm blacks, little midtone, paper white.
Rgb coal(Rgb c) {
    const double l = smoothstep(0.12, 0.88, luminance(c));
    return mix(Rgb{0.06, 0.055, 0.055}, Rgb{0.95, 0.94, 0.9}, std::pow(l, 1.3));
}

Rgb smokyCoal(Rgb c) {
    const double l = smoothstep(0.0, 1.0, luminance(c));
    return mix(Rgb{0.16, 0.15, 0.15}, Rgb{0.9, 0.89, 0.86}, l);
}

Rgb sanguine(Rgb c) {
    const double l = smoothstep(0.08, 0.95, luminance(c));
    return mix(Rgb{0.35, 0.1, 0.06}, Rgb{0.96, 0.9, 0.82}, std::pow(l, 1.1));
}

// Reversed coal: what was dark becomes chalk on a black board.
Rgb coalReverse(Rgb c) {
    const double l = 1 - smoothstep(0.1, 0.95, luminance(c));
    return mix(Rgb{0.06, 0.06, 0.07}, Rgb{0.93, 0.93, 0.9}, std::pow(l, 0.9));
}

Rgb chalkboard(Rgb c) {
    const double l = 1 - luminance(c);
    return mix(Rgb{0.13, 0.22, 0.18}, Rgb{0.92, 0.95, 0.9}, smoothstep(0.05, 0.8, l));
}

Rgb neonLines(Rgb c) {
    const double l = luminance(c);
    const Rgb neon = mix(Rgb{0.1, 0.9, 1.0}, Rgb{1.0, 0.2, 0.8}, smoothstep(0.3, 0.9, l));
    return mix(Rgb{0.03, 0.02, 0.08}, neon, smoothstep(0.05, 0.5, l));
}

Rgb blueprint(Rgb c) {
    return mix(Rgb{0.08, 0.24, 0.52}, Rgb{0.92, 0.96, 1.0}, smoothstep(0.05, 0.6, luminance(c)));
}

Rgb scratchboard(Rgb c) {
    const double l = 1 - luminance(c);
    return mix(Rgb{0.04, 0.04, 0.04}, Rgb{0.98, 0.93, 0.8}, smoothstep(0.15, 0.55, l));
}

Rgb fadedFilm(Rgb c) {
    Rgb out = saturate(c, 0.75);
    out = {0.08 + 0.86 * out.r, 0.1 + 0.82 * out.g, 0.12 + 0.74 * out.b};
    const double l = luminance(c);
    return out + Rgb{0.04, 0.02, -0.03} * l + Rgb{-0.02, 0.02, 0.02} * (1 - l);
}

Rgb warmVintage(Rgb c) {
    const Rgb toned = saturate(c, 0.6);
    const Rgb sepia{luminance(c) * 1.07 + 0.04, luminance(c) * 0.93 + 0.02, luminance(c) * 0.7};
    return mix(toned, sepia, 0.45) * 0.92 + grey(0.06);
}

Rgb crossProcess(Rgb c) {
    return {sCurve(c.r, 0.9), sCurve(c.g, 0.6) * 0.95 + 0.04, 0.2 + 0.55 * c.b};
}

Rgb polaroid(Rgb c) {
    const double l = luminance(c);
    Rgb out = saturate(c, 0.85) * 0.82 + grey(0.12);
    return out + Rgb{-0.03, 0.01, 0.04} * (1 - l) + Rgb{0.04, 0.02, -0.04} * l;
}

// Blockbuster grade: shadows and cool colours pushed to teal, warm midtones and
// highlights (skin, lamps) to orange, with contrast between the two.
Rgb tealOrange(Rgb c) {
    const double l = sCurve(luminance(c), 0.6);
    const double warmth = smoothstep(0.5, 0.7, 0.5 + (c.r - c.b) * 1.4);
    const double orangeShare = warmth * smoothstep(0.25, 0.65, l);
    const Rgb teal = Rgb{0.0, 0.5, 0.58} * (0.25 + 0.95 * l);
    const Rgb orange = Rgb{1.0, 0.6, 0.26} * (0.3 + 0.85 * l);
    return mix(saturate(c, 1.2), mix(teal, orange, orangeShare), 0.75);
}

Rgb pastel(Rgb c) {
    return saturate(c, 0.7) * 0.7 + Rgb{0.3, 0.26, 0.28};
}

// Deep violet shadows to lilac-pink highlights: purple from end to end.
Rgb duotonePurple(Rgb c) {
    return mix(Rgb{0.16, 0.03, 0.3}, Rgb{0.98, 0.74, 0.96}, sCurve(luminance(c), 0.5));
}

Rgb duotoneOcean(Rgb c) {
    return mix(Rgb{0.02, 0.12, 0.3}, Rgb{0.55, 1.0, 0.85}, sCurve(luminance(c), 0.5));
}

Rgb popArt(Rgb c) {
    return saturate(c, 1.9);
}

// Collodion on black-lacquered iron: olive-brown shadows, a short silvery
// range, no true white.
Rgb tintype(Rgb c) {
    const double l = sCurve(luminance(c), 0.7);
    const Rgb shadow{0.09, 0.08, 0.05}, middle{0.4, 0.36, 0.26}, light{0.84, 0.82, 0.74};
    return l < 0.5 ? mix(shadow, middle, l * 2) : mix(middle, light, l * 2 - 1);
}

// A matte print on uncoated paper: muted ink, no deep black, cream whites.
Rgb paperPrint(Rgb c) {
    const Rgb muted = saturate(c, 0.55);
    return Rgb{0.16 + 0.76 * muted.r, 0.15 + 0.74 * muted.g, 0.12 + 0.66 * muted.b};
}

// Transparent washes: colours kept, every tone lifted towards the paper.
Rgb watercolourWash(Rgb c) {
    const Rgb vivid = saturate(c, 1.25);
    return Rgb{1 - (1 - clamp01(vivid.r)) * 0.72, 1 - (1 - clamp01(vivid.g)) * 0.72,
               1 - (1 - clamp01(vivid.b)) * 0.72};
}

// Oil paint: rich, warm and contrasty, as varnished pigment looks.
Rgb oilPaint(Rgb c) {
    const Rgb rich = saturate(c, 1.45);
    return {sCurve(clamp01(rich.r + 0.04), 0.6), sCurve(clamp01(rich.g + 0.01), 0.6),
            sCurve(clamp01(rich.b - 0.04), 0.6)};
}

// Charcoal on grey-brown board: the board is the lightest tone there is.
Rgb coalBoard(Rgb c) {
    const double l = smoothstep(0.05, 0.9, luminance(c));
    return mix(Rgb{0.1, 0.09, 0.08}, Rgb{0.7, 0.63, 0.52}, std::pow(l, 1.1));
}

// Black lines on blue-grey toned paper.
Rgb coalToned(Rgb c) {
    return mix(Rgb{0.05, 0.05, 0.06}, Rgb{0.66, 0.71, 0.76}, luminance(c));
}

Rgb cyanotype(Rgb c) {
    return mix(Rgb{0.02, 0.16, 0.36}, Rgb{0.86, 0.93, 0.96}, std::pow(luminance(c), 0.85));
}

} // namespace

std::vector<NamedPicture> makeLookupTables() {
    const std::pair<const char*, ColourMap> maps[] = {
        {"lookup_pencil_graphite", graphite},
        {"lookup_pencil_soft", softPencil},
        {"lookup_pencil_colour", colourPencil},
        {"lookup_pencil_blue", bluePencil},
        {"lookup_pencil_sepia", sepiaPencil},
        {"lookup_coal", coal},
        {"lookup_coal_smoky", smokyCoal},
        {"lookup_coal_sanguine", sanguine},
        {"lookup_coal_reverse", coalReverse},
        {"lookup_chalkboard", chalkboard},
        {"lookup_neon_lines", neonLines},
        {"lookup_blueprint", blueprint},
        {"lookup_scratchboard", scratchboard},
        {"lookup_faded_film", fadedFilm},
        {"lookup_warm_vintage", warmVintage},
        {"lookup_cross_process", crossProcess},
        {"lookup_polaroid", polaroid},
        {"lookup_teal_orange", tealOrange},
        {"lookup_pastel", pastel},
        {"lookup_duotone_purple", duotonePurple},
        {"lookup_duotone_ocean", duotoneOcean},
        {"lookup_pop_art", popArt},
        {"lookup_cyanotype", cyanotype},
        {"lookup_tintype", tintype},
        {"lookup_paper_print", paperPrint},
        {"lookup_watercolour", watercolourWash},
        {"lookup_oil_paint", oilPaint},
        {"lookup_coal_board", coalBoard},
        {"lookup_coal_toned", coalToned},
    };
    std::vector<NamedPicture> tables;
    for (const auto& [name, map] : maps)
        tables.push_back({name, table(map)});
    return tables;
}

} // namespace assets
