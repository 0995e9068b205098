/*
 * Draws the twelve picture frames, frame1 to frame12, each as a bitmap with a clear window where a
 * photograph shows through. Every frame is painted pixel by pixel: `paint` calls a shader lambda
 * at each pixel centre, and the shader takes a signed distance `d` from the window with
 * `boxDistance`, clears pixels well inside it, and shades the rest from noise, the side found by
 * `sidePlace` and a light level per side. Some frames then draw over the painted canvas with cairo
 * through the canvas's context: flower sprays, a postmark, photo corners. `makeFrames` builds them
 * all and names them.
 */
#include "tools/Frames.h"

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/GraphicsContext.h"
#include "tools/Noise.h"
#include "tools/Rgb.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace assets {
namespace {

constexpr double pi = std::numbers::pi;

// A colour with straight (not premultiplied) coverage.
struct Rgba {
    Rgb c;
    double a = 1;
};

// Zero coverage; `paint` multiplies colour by coverage, so every byte of a clear pixel is 0.
constexpr Rgba clear{{0, 0, 0}, 0};

// A rectangle by its edges, in pixels.
struct Box {
    double left, top, right, bottom;
};

// Signed distance from (x, y) to a box with rounded corners: negative inside.
double boxDistance(const Box& box, double x, double y, double radius = 0) {
    // Measures from the box centre with the half-sizes shrunk by the radius, then subtracts the
    // radius again, which rounds the corners. Example: box 96..984 wide, radius 0, point x = 50
    // level with the middle: qx = |50 - 540| - 444 = 46, qy < 0, result 46. With the window as the
    // box, `d` is positive on the frame and negative over the photo.
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double hx = (box.right - box.left) / 2 - radius;
    const double hy = (box.bottom - box.top) / 2 - radius;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// How much of a pixel centred at signed distance `d` lies outside the shape.
double outsideCoverage(double d) {
    // A pixel centred on the edge (d = 0) gets 0.5, one half a pixel out gets 1, one half a pixel
    // in gets 0: a one-pixel antialiased edge.
    return clamp01(d + 0.5);
}

// Which side of the frame a point belongs to, split along the mitres.
enum class Side { top, left, bottom, right };

struct SidePlace {
    Side side;
    double along;  // position along the side
    double across; // distance in from the outer edge
};

SidePlace sidePlace(double x, double y, double width, double height) {
    // The array order must match the enumerators of `Side`, since the index of the nearest edge is
    // cast to one. `min_element` returns the first of equal values, so on an exact diagonal the
    // earlier side in this order wins. Example on 1080 x 1350: (50, 30) gives {30, 50, 1320,
    // 1030}, the top side, along 50, across 30.
    const double distances[] = {y, x, height - y, width - x};
    const auto nearest = std::ranges::min_element(distances) - std::begin(distances);
    const auto side = static_cast<Side>(nearest);
    const bool horizontal = side == Side::top || side == Side::bottom;
    // Horizontal sides run along x and vertical ones along y, so textures sampled along `along`
    // follow each side.
    return {side, horizontal ? x : y, distances[nearest]};
}

// Light falls from the top left: those sides face it.
double sideLight(Side side) {
    switch (side) {
    case Side::top:
        return 1.1;
    case Side::left:
        return 1.04;
    case Side::bottom:
        return 0.84;
    case Side::right:
        return 0.9;
    }
    // Only reached for a value outside the four enumerators.
    return 1;
}

// Whether a point lies on the seam between two sides (within `width` pixels).
double mitreSeam(double x, double y, double frameWidth, double frameHeight, double width) {
    // Keeps the two smallest of the four edge distances; on a mitre line they are equal.
    const double d[] = {y, x, frameHeight - y, frameWidth - x};
    double first = d[0], second = d[1];
    if (first > second)
        std::swap(first, second);
    for (int i = 2; i < 4; ++i) {
        if (d[i] < first) {
            second = first;
            first = d[i];
        } else if (d[i] < second) {
            second = d[i];
        }
    }
    // Near 1 where the two nearest edges are equally far, falling towards 0 once they differ by
    // `width` pixels; the frames fold it into a darkening that draws a thin line along each mitre.
    return 1 - smoothstep(0, width, second - first);
}

using Shader = std::function<Rgba(double x, double y)>;

// Calls the shader once per pixel at its centre and stores blue, green, red, alpha bytes, the
// colour multiplied by the clamped coverage. Example: colour (1, 0.5, 0) at a = 0.5 stores blue 0,
// green 64, red 128, alpha 128. The bitmap is drawn into a fresh BitmapContext, returned so
// callers can draw on it with cairo before taking the image.
std::unique_ptr<graphics::BitmapContext> paint(int width, int height, const Shader& shader) {
    auto bitmap = graphics::Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const Rgba p = shader(x + 0.5, y + 0.5);
            const double a = clamp01(p.a);
            row[4 * x] = static_cast<std::uint8_t>(std::lround(clamp01(p.c.b) * a * 255));
            row[4 * x + 1] = static_cast<std::uint8_t>(std::lround(clamp01(p.c.g) * a * 255));
            row[4 * x + 2] = static_cast<std::uint8_t>(std::lround(clamp01(p.c.r) * a * 255));
            row[4 * x + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    auto canvas = graphics::BitmapContext::make(width, height);
    canvas->drawBitmap(*bitmap, graphics::Rect::make(0, 0, width, height));
    return canvas;
}

// Fine grain of paper, around 1.
double paperGrain(double x, double y, std::uint32_t seed) {
    // Two layers on 1: a fine one sampled at x / 3 and a faint broad one at x / 40 with the next
    // seed.
    return 1 + 0.035 * (fractalNoise(x / 3, y / 3, 3, seed) - 0.5) +
           0.02 * (valueNoise(x / 40, y / 40, seed + 1) - 0.5);
}

void setColor(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// --- frame1: a carved walnut moulding with mitred corners ---------------------
graphics::ImagePtr woodFrame() {
    constexpr int w = 1080, h = 1350;
    constexpr double border = 96;
    const Box window{border, border, w - border, h - border};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        // Pixels more than a pixel inside the window skip the shading and stay clear; nearer the
        // edge `outsideCoverage` fades them in.
        if (d < -1)
            return clear;
        const auto place = sidePlace(x, y, w, h);
        const double u = place.across / border; // 0 outer edge ... 1 window
        const double swirl = fractalNoise(place.along / 260, place.across / 22, 4, 11);
        // `rings` varies with the distance across the side, so the grain lines run along it; the
        // swirl noise bends them.
        const double rings = 0.5 + 0.5 * std::sin(place.across * 0.42 + swirl * 9);
        const double streak = fractalNoise(place.along / 90, place.across / 1.6, 3, 12);
        Rgb wood = mix({0.27, 0.15, 0.08}, {0.52, 0.32, 0.17}, rings * 0.6 + streak * 0.4);
        // The moulding's profile: a raised outer lip, a cove, a bead at the window.
        const double profile = 0.16 * std::cos(u * pi * 2.2) + 0.12 * smoothstep(0.78, 0.86, u) -
                               0.2 * smoothstep(0.93, 1.0, u) - 0.22 * (1 - smoothstep(0, 0.05, u));
        // Example: at the outer edge u = 0 the profile is 0.16 - 0.22 = -0.06, so on the top side
        // the wood is scaled by 0.94 × 1.1 ≈ 1.03.
        wood = wood * ((1 + profile) * sideLight(place.side));
        // Up to 45% darker on the mitre lines, where two sides' grains meet.
        wood = wood * (1 - 0.45 * mitreSeam(x, y, w, h, 1.6));
        return {wood, outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// --- frame2: a gilt frame with ridges and a row of beads ----------------------
graphics::ImagePtr giltFrame() {
    constexpr int w = 1080, h = 1350;
    constexpr double border = 120;
    const Box window{border, border, w - border, h - border};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        const auto place = sidePlace(x, y, w, h);
        const double u = place.across / border;
        // Slope of the carved profile; faces turned to the light shine.
        double slope = std::cos(u * pi * 6) * 0.8 + std::cos(u * pi * 2) * 0.5;
        // Nonzero only for u between 0.46 and 0.66; there the bead slope blends in over the ridge
        // slope without a step.
        const double beadBand = smoothstep(0.46, 0.5, u) * (1 - smoothstep(0.62, 0.66, u));
        if (beadBand > 0) {
            const double spacing = 26;
            // Beads repeat every 26 pixels along the side; `local` runs -0.5 to 0.5 within one and
            // `bu` -1 to 1 across the band centred at u = 0.56, so r < 1 is inside a bead's oval.
            const double local = std::fmod(place.along, spacing) / spacing - 0.5;
            const double bu = (u - 0.56) / 0.08;
            const double r = std::hypot(local * 1.6, bu);
            // Inside a bead the slope tilts with position, giving a lit and a shaded half; between
            // beads -0.6 sinks the gaps.
            slope = slope * (1 - beadBand) + beadBand * (r < 1 ? -bu * 1.6 - local : -0.6);
        }
        // Flipping the sign on the bottom and right makes the same slope bright on the top and
        // left and dark opposite. Example: slope 0 gives light 0.55, just into the upper colour
        // ramp at 0.1.
        const double facing = (place.side == Side::top || place.side == Side::left) ? 1 : -1;
        const double light = clamp01(0.55 + 0.35 * slope * facing);
        Rgb gold = light < 0.5 ? mix({0.30, 0.19, 0.06}, {0.78, 0.58, 0.22}, light * 2)
                               : mix({0.78, 0.58, 0.22}, {1.0, 0.93, 0.62}, (light - 0.5) * 2);
        gold = gold * (0.92 + 0.16 * fractalNoise(x / 6, y / 6, 3, 21));
        // Darkens the outermost 3% of the moulding, then the innermost 5% and the mitres below.
        gold = gold * (1 - 0.5 * (1 - smoothstep(0, 0.03, u)));
        gold = gold * (1 - 0.55 * smoothstep(0.95, 1.0, u));
        gold = gold * (1 - 0.4 * mitreSeam(x, y, w, h, 1.4));
        return {gold, outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// --- frame3: an instant-photo print, wide at the bottom -----------------------
graphics::ImagePtr polaroidFrame() {
    constexpr int w = 1080, h = 1313;
    // A 952-pixel square window 64 from the top and sides leaves a 297-pixel strip at the bottom
    // (1313 - 1016).
    const Box window{64, 64, w - 64, 64 + 952};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        Rgb paper = Rgb{0.975, 0.97, 0.955} * paperGrain(x, y, 31);
        // 16% darker at the window's edge, decaying with a scale of 2.5 pixels; the next lines add
        // an 8% shade at the outer edge.
        paper = paper * (1 - 0.16 * std::exp(-std::max(d, 0.0) / 2.5));
        const double edge = std::min({x, y, w - x, h - y});
        paper = paper * (1 - 0.08 * std::exp(-edge / 3));
        return {paper, outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// --- frame4: a strip of 35 mm film with sprocket holes, landscape -------------
graphics::ImagePtr filmFrame() {
    constexpr int w = 1080, h = 720;
    constexpr double band = 104;
    const Box window{36, band, w - 36, h - band};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        // The window has 10-pixel rounded corners and leaves 104-pixel bands above and below for
        // the sprocket holes.
        const double d = boxDistance(window, x, y, 10);
        if (d < -1)
            return clear;
        Rgb film = Rgb{0.075, 0.07, 0.065} * (0.9 + 0.2 * fractalNoise(x / 4, y / 4, 2, 41));
        // One row of holes per band, 6 pixels off the band's centre towards the outer edge: y = 46
        // at the top, 674 at the bottom.
        const double holeY = y < h / 2.0 ? band / 2 - 6 : h - band / 2 + 6;
        // The nearest hole centre in x, one every 72 pixels from 36: x = 100 gives 108. Holes are
        // 34 wide, so only this one can reach the pixel.
        const double holeX = std::floor(x / 72) * 72 + 36;
        const double hole = boxDistance({holeX - 17, holeY - 24, holeX + 17, holeY + 24}, x, y, 5);
        const Rgb light{0.93, 0.91, 0.86};
        // Holes are filled with a pale light colour, not made transparent, with a one-pixel
        // antialiased edge from 0.5 - hole.
        film = mix(film, light, clamp01(0.5 - hole));
        return {film, outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// --- frame5: white paper with a hole torn out of it ---------------------------
graphics::ImagePtr tornPaperFrame() {
    constexpr int w = 1080, h = 1080;
    const Box window{112, 112, w - 112, h - 112};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        // Noise at two scales, weighted 46 and 5, displaces the distance so the hole's outline is
        // ragged.
        const double tear = (fractalNoise(x / 70, y / 70, 5, 51) - 0.5) * 46 +
                            (valueNoise(x / 7, y / 7, 52) - 0.5) * 5;
        const double d = boxDistance(window, x, y, 6) + tear;
        // The hole is not cleared: it carries a translucent shadow, alpha 0.34 at the edge and
        // 0.125 nine pixels in.
        if (d < 0) {
            // The paper's edge casts a soft shadow on the picture below it.
            const double shadow = 0.34 * std::exp(d / 9);
            return {{0.1, 0.08, 0.06}, shadow};
        }
        Rgb paper = Rgb{0.985, 0.98, 0.965} * paperGrain(x, y, 53);
        // The torn rim is rough and whiter, its fibres thinning into the hole.
        const double rim = 1 - smoothstep(0, 9, d);
        const double fibre = valueNoise(x / 1.5, y / 1.5, 54);
        paper = mix(paper, {1, 1, 1}, rim * 0.6);
        // Within 9 pixels of the edge coverage grows with distance and the fibre noise lets some
        // pixels there show through; at d = 0 it is fibre × 0.7. Beyond 9 pixels the paper is
        // opaque.
        const double coverage = rim > 0 ? clamp01(d / 4 + fibre * 0.7) : 1;
        return {paper, coverage};
    });
    return canvas->makeImage();
}

// --- frame6: a watercolour wash whose edge bleeds around the picture ----------
graphics::ImagePtr watercolourFrame() {
    constexpr int w = 1080, h = 1350;
    const Box window{132, 132, w - 132, h - 132};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        // The wobble shifts the window's edge, so its outline is uneven as well as rounded by 30
        // pixels.
        const double wobble = (fractalNoise(x / 110, y / 110, 4, 61) - 0.5) * 60;
        const double d = boxDistance(window, x, y, 30) + wobble;
        if (d < -1)
            return clear;
        const Rgb paper = Rgb{0.99, 0.985, 0.975} * paperGrain(x, y, 62);
        // The wash ends at `reach`, 80 plus 70 × noise pixels from the window; beyond it the paper
        // is plain.
        const double reach = 80 + 70 * fractalNoise(x / 160, y / 160, 3, 63);
        if (d > reach)
            return {paper, 1};
        const double hue = fractalNoise(x / 260, y / 260, 3, 64);
        const Rgb pigment = mix({0.22, 0.52, 0.64}, {0.56, 0.42, 0.72}, hue);
        double strength = 0.45 + 0.3 * fractalNoise(x / 30, y / 30, 4, 65);
        // A darker ring rises over the 9 pixels before `reach` and drops in the last one, giving
        // the wash a dark rim.
        strength +=
            0.35 * smoothstep(reach - 10, reach - 1, d) * (1 - smoothstep(reach - 1, reach, d));
        // Takes the strength to 0 at `reach`, so the wash meets the plain paper beyond it without
        // a step.
        strength *= 1 - smoothstep(reach - 1.5, reach, d);
        // Up to 0.25 more within 14 pixels of the window.
        strength += 0.25 * (1 - smoothstep(0, 14, d));
        strength *= 0.9 + 0.2 * valueNoise(x / 2, y / 2, 66);
        const Rgb wash = mix({1, 1, 1}, pigment, clamp01(strength));
        // The wash multiplies the paper channel by channel, so the paper grain shows through the
        // pigment.
        const Rgb c{paper.r * wash.r, paper.g * wash.g, paper.b * wash.b};
        return {c, outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// Five petals round (cx, cy), each an ellipse 0.42 × 0.6 of `radius` centred 0.55 out, a fifth of
// a turn apart, then a heart disc over their bases. The ellipse is built under a scaled transform
// restored before filling; cairo keeps the path as built, while the radial gradient and the
// 1.5-pixel outline use the flower's own coordinates, shading each petal from petal × 0.8 near the
// centre to up to petal × 1.15 at the tip.
void drawFlower(cairo_t* cr, double cx, double cy, double radius, double turn, Rgb petal,
                Rgb heart) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * 2 * pi / 5);
        cairo_translate(cr, 0, -radius * 0.55);
        cairo_scale(cr, radius * 0.42, radius * 0.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        auto* gradient = cairo_pattern_create_radial(0, 0, radius * 0.1, 0, 0, radius * 1.1);
        cairo_pattern_add_color_stop_rgb(gradient, 0, petal.r * 0.8, petal.g * 0.75, petal.b * 0.8);
        cairo_pattern_add_color_stop_rgb(gradient, 1, std::min(1.0, petal.r * 1.1),
                                         std::min(1.0, petal.g * 1.15),
                                         std::min(1.0, petal.b * 1.1));
        cairo_set_source(cr, gradient);
        cairo_fill_preserve(cr);
        // cairo_set_source keeps its own reference, so the pattern can be released here.
        cairo_pattern_destroy(gradient);
        setColor(cr, petal * 0.7, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    setColor(cr, heart);
    cairo_arc(cr, 0, 0, radius * 0.22, 0, 2 * pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A leaf from its base at (cx, cy) to a tip `length` away along `angle`: two mirrored curves
// filled, then a darker midrib stopping short of the tip.
void drawLeaf(cairo_t* cr, double cx, double cy, double length, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.28, length * 0.7, -length * 0.22, length, 0);
    cairo_curve_to(cr, length * 0.7, length * 0.22, length * 0.3, length * 0.28, 0, 0);
    setColor(cr, {0.36, 0.55, 0.33});
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, length * 0.92, 0);
    setColor(cr, {0.24, 0.4, 0.22});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A spray of flowers and leaves for the top-left corner; the others mirror it.
void drawCornerSpray(cairo_t* cr) {
    setColor(cr, {0.3, 0.45, 0.28});
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 40, 330);
    cairo_curve_to(cr, 70, 200, 120, 110, 330, 44);
    cairo_stroke(cr);
    drawLeaf(cr, 60, 270, 70, -2.2);
    drawLeaf(cr, 75, 225, 64, -0.4);
    drawLeaf(cr, 205, 78, 66, -1.9);
    drawLeaf(cr, 250, 62, 60, 0.2);
    drawLeaf(cr, 140, 150, 56, 2.6);
    drawFlower(cr, 118, 118, 62, 0.3, {0.93, 0.62, 0.66}, {0.96, 0.8, 0.35});
    drawFlower(cr, 208, 150, 40, 1.1, {0.98, 0.78, 0.62}, {0.9, 0.65, 0.3});
    drawFlower(cr, 92, 212, 36, 0.7, {0.86, 0.55, 0.72}, {0.96, 0.82, 0.4});
    drawFlower(cr, 300, 56, 26, 0.2, {0.93, 0.62, 0.66}, {0.96, 0.8, 0.35});
    drawFlower(cr, 44, 318, 24, 0.5, {0.98, 0.78, 0.62}, {0.9, 0.65, 0.3});
}

// --- frame7: a cream mat with flower sprays in the corners --------------------
graphics::ImagePtr floralFrame() {
    constexpr int w = 1080, h = 1350;
    constexpr double border = 150;
    // The spray is drawn 330 pixels square; scaled to fit the mat, it never
    // reaches over the photo.
    constexpr double sprayScale = (border - 8) / 330;
    const Box window{border, border, w - border, h - border};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        Rgb mat = Rgb{0.965, 0.935, 0.875} * paperGrain(x, y, 71);
        // Two thin rose lines run round the window 16 and 24 pixels out, full within 0.6 pixels of
        // each and gone past 1.8.
        const double line = std::min(std::abs(d - 16), std::abs(d - 24));
        mat = mix(mat, {0.78, 0.56, 0.55}, 1 - smoothstep(0.6, 1.8, line));
        mat = mat * (1 - 0.12 * std::exp(-std::max(d, 0.0) / 3));
        return {mat, outsideCoverage(d)};
    });
    // The sprays are drawn onto the painted mat through the canvas's cairo context.
    cairo_t* cr = canvas->context().cairo();
    const double flips[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& flip : flips) {
        cairo_save(cr);
        // Each corner moves the origin to it and mirrors the axes that must point inward. Example:
        // {-1, 1} puts the origin at (1080, 0) and flips x, so the stem's end at (330, 44) lands
        // near (938, 19).
        cairo_translate(cr, flip[0] > 0 ? 0 : w, flip[1] > 0 ? 0 : h);
        cairo_scale(cr, flip[0] * sprayScale, flip[1] * sprayScale);
        drawCornerSpray(cr);
        cairo_restore(cr);
    }
    return canvas->makeImage();
}

// --- frame8: a gallery mat with a bevelled window in a thin black frame -------
graphics::ImagePtr matFrame() {
    constexpr int w = 1080, h = 1440;
    // A 26-pixel black rim, then a 118-pixel mat whose last 7 pixels before the window form the
    // bevel; the window starts 144 in.
    constexpr double rim = 26, mat = 118, bevel = 7;
    const Box window{rim + mat, rim + mat, w - rim - mat, h - rim - mat};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        const auto place = sidePlace(x, y, w, h);
        Rgb c;
        // The rim is tested first, by distance from the outer edge; its grey peaks 30% of the way
        // in as a highlight.
        if (place.across < rim) {
            const double u = place.across / rim;
            c = grey(0.07 + 0.12 * std::exp(-std::pow((u - 0.3) / 0.18, 2))) *
                sideLight(place.side);
        } else if (d > bevel) {
            c = Rgb{0.97, 0.965, 0.95} * paperGrain(x, y, 81);
            // A 10% shade just inside the rim, fading over a few pixels.
            c = c * (1 - 0.1 * std::exp(-(place.across - rim) / 4));
        } else {
            // The bevel faces the light on the bottom and right.
            const double lit = place.side == Side::bottom || place.side == Side::right ? 1.0 : 0.86;
            c = Rgb{0.96, 0.94, 0.89} * lit;
        }
        // Mitre lines appear only on the bevel.
        c = c * (1 - 0.3 * mitreSeam(x, y, w, h, 1.2) * (d <= bevel ? 1 : 0));
        return {c, outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// --- frame9: a white card with a rounded window and rounded corners -----------
// The card lies on a pale grey table, which fills what its rounded corners
// leave: only the window lets the photo through.
graphics::ImagePtr roundedWhiteFrame() {
    constexpr int w = 1080, h = 1080;
    const Box outer{6, 6, w - 6, h - 6};
    const Box window{72, 72, w - 72, h - 72};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        // Inside the window a black shadow of alpha 0.2 at the edge fades inward; 50 pixels in it
        // is 0.2 × e^-5 ≈ 0.0013, which `paint` rounds to alpha 0, so the middle is clear.
        const double d = boxDistance(window, x, y, 64);
        if (d < 0)
            return {{0, 0, 0}, 0.2 * std::exp(d / 10)};
        const double edge = boxDistance(outer, x, y, 44);
        // The card's outline moved 2 right and 4 down gives its shadow on the table.
        const double shadow = boxDistance(outer, x - 2, y - 4, 44);
        const Rgb table = Rgb{0.85, 0.85, 0.86} * (1 - 0.25 * std::exp(-std::max(shadow, 0.0) / 4));
        const Rgb card = Rgb{0.995, 0.995, 0.99} * (1 - 0.05 * std::exp(-d / 6));
        // Outside the card's rounded outline the table shows, so the frame is opaque everywhere
        // but the window.
        return {mix(table, card, clamp01(0.5 - edge)), outsideCoverage(d)};
    });
    return canvas->makeImage();
}

// --- frame10: a postage stamp with perforations and a postmark ----------------
graphics::ImagePtr stampFrame() {
    constexpr int w = 1080, h = 1350;
    constexpr double pitch = 54, holeRadius = 17;
    // The window leaves 100 pixels on three sides and 200 at the bottom; the red band lies 56 in
    // from the edge.
    const Box window{100, 100, w - 100, h - 200};
    const Box band{56, 56, w - 56, h - 56};
    const Rgb red{0.62, 0.16, 0.15};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        // Perforation holes are centred on the outer edge.
        const double px = std::round((x - pitch / 2) / pitch) * pitch + pitch / 2;
        const double py = std::round((y - pitch / 2) / pitch) * pitch + pitch / 2;
        // Distance to the nearest hole on any of the four edges, less the radius: negative inside
        // a half-disc bitten out of the edge.
        const double hole = std::min({std::hypot(x - px, y), std::hypot(x - px, h - y),
                                      std::hypot(x, y - py), std::hypot(w - x, y - py)}) -
                            holeRadius;
        Rgb paper = Rgb{0.96, 0.93, 0.84} * paperGrain(x, y, 101);
        // An engraved red band: fine lines inside a border between the edge and the window.
        const double inBand = boxDistance(band, x, y);
        // Red ink only between the band's outline and 14 pixels from the window.
        if (inBand < 0 && d > 14) {
            const double hatch = 0.5 + 0.5 * std::sin((x + y) * 1.3);
            // Solid within 6 pixels of the band's outline and from 14 to 20 pixels off the window,
            // two borders; between them diagonal hatching from sin(1.3 (x + y)) lets 0.78 to 1 of
            // the red through.
            const double ink = inBand > -6 || d < 20 ? 1.0 : 0.78 + 0.22 * hatch;
            paper = mix(paper, red, ink * (0.9 + 0.1 * fractalNoise(x / 5, y / 5, 2, 102)));
        }
        // The perforations show the envelope the stamp is stuck on.
        const Rgb envelope = Rgb{0.9, 0.88, 0.83} * paperGrain(x, y, 103);
        // Inside a perforation (hole below -0.5) the envelope shows fully.
        return {mix(envelope, paper, clamp01(hole + 0.5)), outsideCoverage(d)};
    });
    cairo_t* cr = canvas->context().cairo();
    // A postmark over the top right corner, half-inked.
    setColor(cr, {0.15, 0.15, 0.2}, 0.4);
    cairo_set_line_width(cr, 6);
    // Centred at (890, 190), inside the window's corner, so the ink also covers pixels the shader
    // left clear.
    cairo_arc(cr, w - 190, 190, 110, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_arc(cr, w - 190, 190, 84, 0, 2 * pi);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double y = 120 + i * 46;
        cairo_move_to(cr, w - 520, y);
        for (int k = 1; k <= 8; ++k)
            cairo_line_to(cr, w - 520 + k * 30, y + (k % 2 ? -10 : 10));
        cairo_stroke(cr);
    }
    return canvas->makeImage();
}

// --- frame11: a slim brushed-silver frame, landscape --------------------------
graphics::ImagePtr silverFrame() {
    constexpr int w = 1080, h = 810;
    constexpr double border = 58, liner = 7;
    const Box window{border, border, w - border, h - border};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        const auto place = sidePlace(x, y, w, h);
        // A dark liner fills the 7 pixels next to the window.
        if (d < liner)
            return {grey(0.08), outsideCoverage(d)};
        // Noise stretched along the side and squeezed across it draws brush marks running the
        // length of each side.
        const double brushed = fractalNoise(place.along / 140, place.across / 0.8, 3, 111);
        // u is 0 at the outer edge and 1 where the liner begins, 51 pixels in; the sheen goes from
        // +0.12 there to -0.12.
        const double u = (place.across) / (border - liner);
        const double sheen = 0.12 * std::cos(u * pi);
        Rgb metal = grey(0.66 + 0.12 * brushed + sheen) * sideLight(place.side);
        metal = metal * (1 - 0.35 * (1 - smoothstep(0, 0.08, u)));
        // A narrow bright line near u = 0.9, about 46 pixels in.
        metal = mix(metal, {0.95, 0.95, 0.97}, 0.5 * std::exp(-std::pow((u - 0.9) / 0.04, 2)));
        metal = metal * (1 - 0.35 * mitreSeam(x, y, w, h, 1.2));
        // Here d is at least 7, where `outsideCoverage` would give 1 anyway.
        return {metal, 1};
    });
    return canvas->makeImage();
}

// --- frame12: a scrapbook page of kraft paper with black photo corners --------
graphics::ImagePtr scrapbookFrame() {
    constexpr int w = 1080, h = 810;
    const Box window{84, 84, w - 84, h - 84};
    auto canvas = paint(w, h, [&](double x, double y) -> Rgba {
        const double d = boxDistance(window, x, y);
        if (d < -1)
            return clear;
        // Fibre noise stretched vertically (x / 2.2, y / 14) gives streaks running up and down the
        // kraft.
        const double fibre = fractalNoise(x / 2.2, y / 14, 3, 121);
        Rgb kraft = Rgb{0.74, 0.58, 0.41} * (0.9 + 0.16 * fibre) * paperGrain(x, y, 122);
        // The photo lifts a little off the page: a shadow to its lower right.
        const double shadow = boxDistance(
            {window.left + 8, window.top + 10, window.right + 8, window.bottom + 10}, x, y, 4);
        // Up to 32% darker at the shadow's edge, fading with a scale of 7 pixels.
        kraft = kraft * (1 - 0.32 * std::exp(-std::max(shadow, 0.0) / 7));
        return {kraft, outsideCoverage(d)};
    });
    cairo_t* cr = canvas->context().cairo();
    // Each photo corner is the same triangle turned a quarter further, its right angle 14 pixels
    // outside the window's corner and its legs running 112 pixels along the two edges.
    const double corners[4][3] = {{window.left, window.top, 0},
                                  {window.right, window.top, pi / 2},
                                  {window.right, window.bottom, pi},
                                  {window.left, window.bottom, 3 * pi / 2}};
    for (const auto& corner : corners) {
        cairo_save(cr);
        cairo_translate(cr, corner[0], corner[1]);
        cairo_rotate(cr, corner[2]);
        cairo_move_to(cr, -14, -14);
        cairo_line_to(cr, 112, -14);
        cairo_line_to(cr, -14, 112);
        cairo_close_path(cr);
        setColor(cr, {0.09, 0.09, 0.1});
        cairo_fill(cr);
        // A faint white stroke across the triangle, parallel to its long side.
        cairo_move_to(cr, 92, -6);
        cairo_line_to(cr, -6, 92);
        setColor(cr, {1, 1, 1}, 0.25);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return canvas->makeImage();
}

} // namespace

// Builds all twelve frames in the order of their names; a braced list evaluates left to right, so
// frame1 is painted first.
std::vector<NamedPicture> makeFrames() {
    return {
        {"frame1", woodFrame()},   {"frame2", giltFrame()},      {"frame3", polaroidFrame()},
        {"frame4", filmFrame()},   {"frame5", tornPaperFrame()}, {"frame6", watercolourFrame()},
        {"frame7", floralFrame()}, {"frame8", matFrame()},       {"frame9", roundedWhiteFrame()},
        {"frame10", stampFrame()}, {"frame11", silverFrame()},   {"frame12", scrapbookFrame()},
    };
}

} // namespace assets
