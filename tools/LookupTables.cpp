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

// Pencil: a graphite ramp from the dark sheen of soft lead to paper white.
Rgb graphite(Rgb c) {
    const double l = luminance(c);
    return mix(Rgb{0.1, 0.105, 0.12}, Rgb{0.97, 0.96, 0.93}, sCurve(l, 0.4));
}

// Hatching needs shade to show in: mid-tones are held darker than graphite's,
// so the cross strokes of the texture fill them, and paper stays white.
Rgb hatchedPencil(Rgb c) {
    const double l = luminance(c);
    return mix(Rgb{0.16, 0.16, 0.18}, Rgb{0.98, 0.97, 0.95},
               std::pow(smoothstep(0.1, 0.92, l), 1.6));
}

// Soft pencil: light and airy in the mid-tones, yet its deepest strokes are dark.
Rgb softPencil(Rgb c) {
    return mix(Rgb{0.12, 0.115, 0.115}, Rgb{0.95, 0.94, 0.9}, std::pow(luminance(c), 0.6));
}

// Colour pencil on white paper: vivid colour whose lighter strokes let the
// paper through, while the deepest strokes stay dark.
Rgb colourPencil(Rgb c) {
    const double l = luminance(c);
    const Rgb vivid = saturate(c, 1.8) * 0.72 + grey(0.3 * std::sqrt(l));
    return mix(vivid, Rgb{0.98, 0.97, 0.94}, smoothstep(0.6, 1.0, l) * 0.8);
}

Rgb bluePencil(Rgb c) {
    return mix(Rgb{0.08, 0.16, 0.45}, Rgb{0.9, 0.93, 0.99}, std::pow(luminance(c), 0.7));
}

Rgb sepiaPencil(Rgb c) {
    return mix(Rgb{0.2, 0.1, 0.04}, Rgb{0.96, 0.89, 0.75}, std::pow(luminance(c), 0.7));
}

// Charcoal: deep warm blacks only in the deepest shadows, a long soft
// mid-tone, paper white.
Rgb coal(Rgb c) {
    const double l = smoothstep(0.0, 0.95, luminance(c));
    return mix(Rgb{0.07, 0.065, 0.065}, Rgb{0.95, 0.94, 0.9}, std::pow(l, 0.9));
}

// Low-key charcoal: the paper is smudged grey all over and shadows run deep,
// but mid-tones stay readable grey instead of filling in.
Rgb darkCoal(Rgb c) {
    const double l = luminance(c);
    return mix(Rgb{0.13, 0.125, 0.125}, Rgb{0.8, 0.79, 0.76}, std::pow(l, 1.1));
}

// Charcoal rubbed into a warm haze of smoke: no line, no true black.
Rgb smokyCoal(Rgb c) {
    const double l = smoothstep(0.0, 1.0, luminance(c));
    return mix(Rgb{0.2, 0.17, 0.15}, Rgb{0.93, 0.9, 0.85}, l);
}

// Soft graphite on cool grey paper: the paper itself is a light blue-grey.
Rgb softGraphite(Rgb c) {
    return mix(Rgb{0.12, 0.12, 0.15}, Rgb{0.81, 0.82, 0.84}, std::pow(luminance(c), 0.8));
}

// Red chalk on warm paper: the red-brown of iron oxide through every mid-tone.
Rgb sanguine(Rgb c) {
    const double l = smoothstep(0.05, 0.95, luminance(c));
    const Rgb middle{0.78, 0.4, 0.3};
    return l < 0.6 ? mix(Rgb{0.38, 0.1, 0.06}, middle, l / 0.6)
                   : mix(middle, Rgb{0.97, 0.89, 0.8}, (l - 0.6) / 0.4);
}

// A fine black-blue pen on cream writing paper.
Rgb fineLiner(Rgb c) {
    return mix(Rgb{0.06, 0.07, 0.14}, Rgb{0.96, 0.9, 0.76}, smoothstep(0.05, 0.9, luminance(c)));
}

// Reversed coal: what was dark becomes chalk on a black board.
Rgb coalReverse(Rgb c) {
    const double l = 1 - smoothstep(0.1, 0.95, luminance(c));
    return mix(Rgb{0.06, 0.06, 0.07}, Rgb{0.93, 0.93, 0.9}, std::pow(l, 0.9));
}

// Chalk on a blue-grey slate: lines (dark in the input) become chalk.
Rgb slate(Rgb c) {
    const double l = 1 - smoothstep(0.15, 0.95, luminance(c));
    return mix(Rgb{0.25, 0.29, 0.35}, Rgb{0.94, 0.94, 0.92}, std::pow(l, 0.8));
}

Rgb chalkboard(Rgb c) {
    const double l = 1 - luminance(c);
    return mix(Rgb{0.1, 0.25, 0.17}, Rgb{0.92, 0.95, 0.9}, smoothstep(0.05, 0.8, l));
}

Rgb neonLines(Rgb c) {
    const double l = luminance(c);
    const Rgb neon = mix(Rgb{0.1, 0.9, 1.0}, Rgb{1.0, 0.2, 0.8}, smoothstep(0.3, 0.9, l));
    return mix(Rgb{0.03, 0.02, 0.08}, neon, smoothstep(0.05, 0.5, l));
}

Rgb blueprint(Rgb c) {
    return mix(Rgb{0.08, 0.24, 0.52}, Rgb{0.92, 0.96, 1.0}, smoothstep(0.05, 0.6, luminance(c)));
}

// Scratchboard: the black coat scraped away where the picture is light.
Rgb scratchboard(Rgb c) {
    return mix(Rgb{0.04, 0.04, 0.04}, Rgb{0.98, 0.93, 0.8}, smoothstep(0.2, 0.8, luminance(c)));
}

Rgb fadedFilm(Rgb c) {
    Rgb out = saturate(c, 0.55);
    out = {0.22 + 0.72 * out.r, 0.17 + 0.68 * out.g, 0.16 + 0.58 * out.b};
    const double l = luminance(c);
    return out + Rgb{0.04, 0.02, -0.03} * l + Rgb{-0.02, 0.02, 0.02} * (1 - l);
}

Rgb warmVintage(Rgb c) {
    const Rgb toned = saturate(c, 0.6);
    const Rgb sepia{luminance(c) * 1.07 + 0.04, luminance(c) * 0.93 + 0.02, luminance(c) * 0.7};
    return mix(toned, sepia, 0.45) * 0.92 + grey(0.06);
}

// Slide film in negative chemistry: hard, saturated, yellow-green highlights
// and cyan-blue shadows.
Rgb crossProcess(Rgb c) {
    const Rgb vivid = saturate(c, 1.7);
    return {sCurve(clamp01(vivid.r), 1.0) * 0.92, sCurve(clamp01(vivid.g), 0.8) * 0.85 + 0.15,
            0.3 + 0.35 * clamp01(vivid.b)};
}

Rgb polaroid(Rgb c) {
    const double l = luminance(c);
    Rgb out = saturate(c, 0.95) * 0.82 + grey(0.1);
    return out + Rgb{-0.09, 0.03, 0.12} * (1 - l) + Rgb{0.1, 0.04, -0.1} * l;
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

// A soft-focus glow: everything lifted into warm pink and gold light.
Rgb dreamGlow(Rgb c) {
    return saturate(c, 1.1) * 0.6 + Rgb{0.42, 0.24, 0.32};
}

// Indigo ink block-printed on natural linen: the cloth's beige for light, a
// soft blue-grey for shade, and only a trace of the photo's own colour.
Rgb linenPrint(Rgb c) {
    const double l = std::pow(smoothstep(0.1, 0.95, luminance(c)), 1.3);
    const Rgb inked = mix(Rgb{0.12, 0.2, 0.38}, Rgb{0.9, 0.84, 0.7}, l);
    return mix(inked, saturate(c, 0.5), 0.1);
}

// Monochrome in one hue: the luminance kept, shadows a deep shade of the hue
// and highlights a pale tint of it, so a red thing and a blue thing differ
// only by how light they are.
Rgb monochrome(Rgb c, Rgb middle) {
    const double l = sCurve(luminance(c), 0.2);
    return l < 0.5 ? mix(middle * 0.08, middle, l * 2)
                   : mix(middle, Rgb{0.98, 0.97, 0.96}, l * 2 - 1);
}

Rgb redMono(Rgb c) {
    return monochrome(c, {0.8, 0.3, 0.26});
}

Rgb greenMono(Rgb c) {
    return monochrome(c, {0.3, 0.58, 0.32});
}

Rgb blueMono(Rgb c) {
    return monochrome(c, {0.28, 0.44, 0.82});
}

// Deep violet shadows to lilac-pink highlights: purple from end to end.
Rgb duotonePurple(Rgb c) {
    return mix(Rgb{0.16, 0.03, 0.3}, Rgb{0.98, 0.74, 0.96}, sCurve(luminance(c), 0.5));
}

Rgb duotoneOcean(Rgb c) {
    return mix(Rgb{0.02, 0.12, 0.3}, Rgb{0.55, 1.0, 0.85}, sCurve(luminance(c), 0.5));
}

// Pop art: flat, bright inks with firm contrast.
Rgb popArt(Rgb c) {
    const Rgb vivid = saturate(c, 1.8);
    return {sCurve(clamp01(vivid.r), 0.8), sCurve(clamp01(vivid.g), 0.8),
            sCurve(clamp01(vivid.b), 0.8)};
}

// Collodion on black-lacquered iron: olive-brown shadows, a short silvery
// range, no true white.
Rgb tintype(Rgb c) {
    const double l = sCurve(luminance(c), 0.3);
    const Rgb shadow{0.12, 0.1, 0.05}, middle{0.48, 0.4, 0.22}, light{0.9, 0.83, 0.6};
    return l < 0.5 ? mix(shadow, middle, l * 2) : mix(middle, light, l * 2 - 1);
}

// A matte print on uncoated paper: muted ink, no deep black, cream whites.
Rgb paperPrint(Rgb c) {
    const Rgb muted = saturate(c, 0.55);
    return Rgb{0.16 + 0.76 * muted.r, 0.15 + 0.74 * muted.g, 0.12 + 0.66 * muted.b};
}

// Transparent washes: colours kept, every tone lifted towards the paper.
Rgb watercolourWash(Rgb c) {
    const Rgb vivid = saturate(c, 1.6);
    return Rgb{1 - (1 - clamp01(vivid.r)) * 0.7, 1 - (1 - clamp01(vivid.g)) * 0.7,
               1 - (1 - clamp01(vivid.b)) * 0.7};
}

// Oil paint: rich, warm and contrasty, as varnished pigment looks.
Rgb oilPaint(Rgb c) {
    const Rgb rich = saturate(c, 1.6);
    return {sCurve(clamp01(rich.r + 0.03), 0.9), sCurve(clamp01(rich.g + 0.01), 0.9),
            sCurve(clamp01(rich.b - 0.03), 0.9)};
}

// Charcoal on grey-brown board: the board is the lightest tone there is.
Rgb coalBoard(Rgb c) {
    const double l = smoothstep(0.05, 0.9, luminance(c));
    return mix(Rgb{0.14, 0.1, 0.07}, Rgb{0.84, 0.7, 0.48}, std::pow(l, 1.1));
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
        {"lookup_pencil_graphite", graphite},   {"lookup_pencil_soft", softPencil},
        {"lookup_pencil_colour", colourPencil}, {"lookup_pencil_blue", bluePencil},
        {"lookup_pencil_sepia", sepiaPencil},   {"lookup_pencil_hatched", hatchedPencil},
        {"lookup_fine_liner", fineLiner},       {"lookup_coal", coal},
        {"lookup_coal_dark", darkCoal},         {"lookup_slate", slate},
        {"lookup_coal_smoky", smokyCoal},       {"lookup_soft_graphite", softGraphite},
        {"lookup_coal_sanguine", sanguine},     {"lookup_coal_reverse", coalReverse},
        {"lookup_chalkboard", chalkboard},      {"lookup_neon_lines", neonLines},
        {"lookup_blueprint", blueprint},        {"lookup_scratchboard", scratchboard},
        {"lookup_faded_film", fadedFilm},       {"lookup_warm_vintage", warmVintage},
        {"lookup_cross_process", crossProcess}, {"lookup_polaroid", polaroid},
        {"lookup_teal_orange", tealOrange},     {"lookup_pastel", pastel},
        {"lookup_dream_glow", dreamGlow},       {"lookup_linen_print", linenPrint},
        {"lookup_mono_red", redMono},           {"lookup_mono_green", greenMono},
        {"lookup_mono_blue", blueMono},         {"lookup_duotone_purple", duotonePurple},
        {"lookup_duotone_ocean", duotoneOcean}, {"lookup_pop_art", popArt},
        {"lookup_cyanotype", cyanotype},        {"lookup_tintype", tintype},
        {"lookup_paper_print", paperPrint},     {"lookup_watercolour", watercolourWash},
        {"lookup_oil_paint", oilPaint},         {"lookup_coal_board", coalBoard},
        {"lookup_coal_toned", coalToned},
    };
    std::vector<NamedPicture> tables;
    for (const auto& [name, map] : maps)
        tables.push_back({name, table(map)});
    return tables;
}

} // namespace assets
