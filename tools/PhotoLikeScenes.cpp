#include "tools/PhotoLikeScenes.h"

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/TextLayout.h"
#include "tools/Noise.h"
#include "tools/Rgb.h"

#include <array>
#include <cmath>
#include <functional>

namespace assets {
namespace {

// A scene is painted in a square-unit space: y runs 0...1 down the picture and
// x 0...aspect across it, so round things stay round at any size.
using Shader = std::function<Rgb(double x, double y, double aspect)>;

std::uint8_t byte(double value) {
    return static_cast<std::uint8_t>(std::lround(clamp01(value) * 255));
}

// Sensor noise: a photo never holds two neighbouring pixels exactly alike.
double sensorNoise(int x, int y, std::uint32_t seed) {
    return (latticeValue(x, y, seed) - 0.5) * 0.025;
}

std::unique_ptr<graphics::BitmapContext> paint(int width, int height, const Shader& shader) {
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    if (!canvas)
        return nullptr;
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    const double aspect = static_cast<double>(width) / height;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const Rgb c = shader((x + 0.5) / height, (y + 0.5) / height, aspect);
            const double noise = sensorNoise(x, y, 901);
            row[4 * x] = byte(c.b + noise);
            row[4 * x + 1] = byte(c.g + noise);
            row[4 * x + 2] = byte(c.r + noise);
            row[4 * x + 3] = 255;
        }
    }
    canvas->drawBitmap(*bitmap, graphics::Rect::make(0, 0, width, height));
    return canvas;
}

// How much of a soft-edged shape covers a point at signed distance `d` (negative
// inside), the edge `softness` wide: lenses never draw perfectly hard edges.
double inside(double d, double softness = 0.004) {
    return 1 - smoothstep(-softness, softness, d);
}

double ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}

double box(double x, double y, double left, double top, double right, double bottom) {
    return std::max({left - x, x - right, top - y, y - bottom});
}

// A head and shoulders by a window: light from the left, a blurred wall behind.
Rgb portrait(double x, double y, double aspect) {
    const double cx = aspect / 2;
    const double wallLight = 0.55 + 0.3 * (1 - x / aspect);
    Rgb c =
        Rgb{0.62, 0.6, 0.55} * wallLight + grey(0.06 * (fractalNoise(x * 3, y * 3, 4, 1) - 0.5));
    // Shoulders in a dark blue sweater.
    const double shoulders = ellipse(x, y, cx, 1.12, 0.42, 0.3);
    const double knit = 0.04 * (valueNoise(x * 160, y * 60, 2) - 0.5);
    c = mix(c, Rgb{0.16, 0.22, 0.36} * (1.15 - 0.5 * (x - cx + 0.4)) + grey(knit),
            inside(shoulders, 0.006));
    // Neck, then the face: skin shaded as a rounded form lit from the left.
    const Rgb skin{0.86, 0.64, 0.52};
    const double neck = box(x, y, cx - 0.075, 0.6, cx + 0.075, 0.86);
    c = mix(c, skin * (0.62 - 0.6 * (x - cx)), inside(neck, 0.006));
    const double fx = (x - cx) / 0.17, fy = (y - 0.43) / 0.22;
    const double face = ellipse(x, y, cx, 0.43, 0.17, 0.22);
    const double nz = std::sqrt(std::max(0.0, 1 - fx * fx - fy * fy));
    const double lambert = clamp01(0.35 + 0.65 * (-0.55 * fx - 0.25 * fy + 0.8 * nz));
    Rgb faceColour = skin * (0.5 + 0.55 * lambert);
    faceColour = faceColour +
                 Rgb{0.05, -0.02, -0.02} * inside(ellipse(x, y, cx - 0.09, 0.5, 0.05, 0.035), 0.03);
    faceColour = faceColour +
                 Rgb{0.05, -0.02, -0.02} * inside(ellipse(x, y, cx + 0.09, 0.5, 0.05, 0.035), 0.03);
    faceColour = faceColour + grey(0.03 * (fractalNoise(x * 90, y * 90, 2, 3) - 0.5));
    // Eyes, brows, the nose's shadow and the lips.
    for (const double side : {-1.0, 1.0}) {
        const double ex = cx + side * 0.065;
        const double eye = ellipse(x, y, ex, 0.41, 0.032, 0.014);
        faceColour =
            mix(faceColour, Rgb{0.88, 0.86, 0.84} * (side < 0 ? 1.0 : 0.8), inside(eye, 0.003));
        faceColour = mix(faceColour, Rgb{0.3, 0.2, 0.12},
                         inside(ellipse(x, y, ex, 0.41, 0.013, 0.013), 0.002));
        faceColour =
            mix(faceColour, grey(0.04), inside(ellipse(x, y, ex, 0.41, 0.005, 0.005), 0.001));
        const double brow = std::abs(y - 0.375 + 4 * (0.04 - std::abs(x - ex)) * 0.04) - 0.006;
        faceColour = mix(faceColour, Rgb{0.28, 0.18, 0.12},
                         inside(std::max(brow, std::abs(x - ex) - 0.04), 0.003));
    }
    faceColour = faceColour * (1 - 0.18 * inside(ellipse(x, y, cx + 0.02, 0.5, 0.018, 0.05), 0.02));
    faceColour = mix(faceColour, Rgb{0.7, 0.36, 0.36} * (0.75 + 0.35 * lambert),
                     inside(ellipse(x, y, cx, 0.565, 0.05, 0.016), 0.004));
    faceColour =
        mix(faceColour, Rgb{0.35, 0.15, 0.15},
            inside(std::abs(y - 0.565) - 0.002, 0.002) * inside(std::abs(x - cx) - 0.045, 0.004));
    c = mix(c, faceColour, inside(face, 0.004));
    // Hair: a dark brown cap of strands over the top of the head.
    const double hair =
        std::max(ellipse(x, y, cx, 0.36, 0.2, 0.2), y - 0.36 - 0.12 * std::abs(x - cx) / 0.2);
    const double hairline = ellipse(x, y, cx, 0.47, 0.16, 0.17);
    const double strands = valueNoise(x * 220, y * 12, 4);
    const Rgb hairColour =
        Rgb{0.23, 0.15, 0.1} * (0.6 + 0.6 * strands) * (1.15 - 1.2 * (x - cx + 0.2) * 0.6);
    c = mix(c, hairColour, inside(hair, 0.006) * (1 - inside(hairline, 0.01) * (y > 0.3 ? 1 : 0)));
    return c;
}

// A street under a plain grey-blue sky: the sky is one smooth gradient, the
// kind posterising turns into bands.
Rgb overcastStreet(double x, double y, double aspect) {
    Rgb c = mix(Rgb{0.6, 0.67, 0.76}, Rgb{0.8, 0.82, 0.85}, smoothstep(0.0, 0.55, y));
    // Buildings: blocks of plaster and brick with rows of windows.
    const std::array<std::array<double, 5>, 6> blocks{{{0.0, 0.3, 0.34, 0.72, 0.62},
                                                       {0.3, 0.22, 0.62, 0.58, 0.52},
                                                       {0.6, 0.36, 0.9, 0.66, 0.55},
                                                       {0.88, 0.26, 1.22, 0.5, 0.45},
                                                       {1.2, 0.32, 1.5, 0.7, 0.6},
                                                       {1.48, 0.2, 2.0, 0.62, 0.5}}};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto& [left, top, right, tone, warmth] = blocks[i];
        if (left > aspect)
            break;
        const double d = box(x, y, left, top, right, 0.8);
        if (d > 0.003)
            continue;
        Rgb wall = Rgb{tone + 0.08 * warmth, tone, tone - 0.08 * warmth};
        wall = wall * (0.9 + 0.12 * fractalNoise(x * 40, y * 40, 3, 11 + static_cast<int>(i)));
        const double wx = std::fmod(x - left, 0.06) / 0.06, wy = std::fmod(y - top, 0.08) / 0.08;
        const bool window = wx > 0.3 && wx < 0.75 && wy > 0.3 && wy < 0.8 && y < 0.74;
        if (window)
            wall = Rgb{0.2, 0.23, 0.27} + grey(0.25 * valueNoise(x * 30, y * 30, 13));
        c = mix(c, wall, inside(d, 0.002));
    }
    // The street: asphalt darkening towards the camera, kerbs and a lane line.
    if (y > 0.8) {
        Rgb road =
            grey(0.4 - 0.2 * (y - 0.8)) + grey(0.05 * (fractalNoise(x * 80, y * 80, 2, 14) - 0.5));
        const double lane = std::abs(x - aspect / 2 - (y - 0.8) * 0.6) - 0.004 - 0.02 * (y - 0.8);
        road = mix(road, grey(0.85), inside(lane, 0.002) * (std::fmod(y * 25, 1.0) < 0.6 ? 1 : 0));
        c = road;
    }
    // A red motorcycle parked at the kerb, with black tyres.
    const double mx = aspect * 0.3;
    c = mix(c, grey(0.05), inside(ellipse(x, y, mx - 0.08, 0.88, 0.05, 0.05), 0.003));
    c = mix(c, grey(0.05), inside(ellipse(x, y, mx + 0.08, 0.88, 0.05, 0.05), 0.003));
    c = mix(c, grey(0.5), inside(ellipse(x, y, mx - 0.08, 0.88, 0.02, 0.02), 0.002));
    c = mix(c, grey(0.5), inside(ellipse(x, y, mx + 0.08, 0.88, 0.02, 0.02), 0.002));
    const double tank = ellipse(x, y, mx, 0.82, 0.09, 0.035);
    c = mix(c, Rgb{0.78, 0.08, 0.06} * (1.1 - 6 * (y - 0.79)), inside(tank, 0.003));
    return c;
}

// Hills under a blue sky with clouds, a field and a tree.
Rgb landscape(double x, double y, double aspect) {
    Rgb c = mix(Rgb{0.3, 0.52, 0.85}, Rgb{0.72, 0.82, 0.93}, smoothstep(0.0, 0.5, y));
    const double cloud = smoothstep(0.5, 0.75, fractalNoise(x * 4, y * 9, 5, 21));
    c = mix(c,
            grey(0.96) * (1 - 0.25 * smoothstep(0.6, 0.9, fractalNoise(x * 4, y * 9 + 0.3, 5, 21))),
            cloud * (1 - smoothstep(0.3, 0.45, y)));
    const double far = 0.48 + 0.06 * std::sin(x * 5) + 0.04 * (fractalNoise(x * 3, 0, 3, 22) - 0.5);
    c = mix(c, Rgb{0.45, 0.55, 0.65}, inside(far - y, 0.003));
    const double near =
        0.6 + 0.05 * std::sin(x * 3 + 1) + 0.03 * (fractalNoise(x * 5, 1, 3, 23) - 0.5);
    const Rgb grass = Rgb{0.3, 0.5, 0.18} * (0.8 + 0.4 * fractalNoise(x * 60, y * 120, 3, 24)) *
                      (0.8 + 0.3 * (y - 0.6));
    c = mix(c, grass, inside(near - y, 0.003));
    // A dirt path winding to the front.
    const double path =
        std::abs(x - aspect * 0.55 - 0.15 * std::sin(y * 8)) - 0.01 - 0.2 * (y - 0.6);
    c = mix(c, Rgb{0.62, 0.52, 0.38} * (0.9 + 0.2 * valueNoise(x * 90, y * 90, 25)),
            inside(path, 0.004) * (y > near ? 1 : 0));
    // A tree: a trunk and a leafy crown.
    const double tx = aspect * 0.25;
    c = mix(c, Rgb{0.3, 0.2, 0.12}, inside(box(x, y, tx - 0.012, 0.4, tx + 0.012, 0.66), 0.002));
    const double crown =
        ellipse(x, y, tx, 0.36, 0.11, 0.1) + 0.03 * (fractalNoise(x * 30, y * 30, 3, 26) - 0.5);
    const Rgb leaves = Rgb{0.16, 0.36, 0.12} * (0.6 + 0.7 * fractalNoise(x * 50, y * 50, 3, 27)) *
                       (1.2 - 2 * (y - 0.26));
    c = mix(c, leaves, inside(crown, 0.004));
    return c;
}

// A room at night: most of the picture within the darkest tenth, a lamp's warm
// glow on a wall, a dim figure and a window with a few lights.
Rgb dark(double x, double y, double aspect) {
    const double lamp = std::exp(-std::pow(std::hypot(x - aspect * 0.75, y - 0.35) / 0.25, 2));
    Rgb c = Rgb{0.05, 0.045, 0.05} + Rgb{0.35, 0.24, 0.12} * lamp;
    c = c + grey(0.02 * (fractalNoise(x * 20, y * 20, 3, 31) - 0.5));
    // A window with the city's lights.
    const double window = box(x, y, 0.12, 0.15, 0.5, 0.55);
    Rgb night = Rgb{0.05, 0.07, 0.14} + Rgb{0.02, 0.03, 0.06} * (1 - y);
    if (latticeValue(static_cast<int>(x * 60), static_cast<int>(y * 60), 32) > 0.93 && y > 0.35)
        night = Rgb{0.85, 0.7, 0.35};
    c = mix(c, night, inside(window, 0.002));
    c = mix(c, grey(0.02), inside(std::abs(window) - 0.008, 0.002));
    // A figure in the lamp's light, a lamp shade and a table edge.
    const double head = ellipse(x, y, aspect * 0.55, 0.5, 0.07, 0.09);
    c = mix(c, Rgb{0.3, 0.2, 0.15} * (0.3 + 0.9 * smoothstep(aspect * 0.48, aspect * 0.62, x)),
            inside(head, 0.004));
    c = mix(c, Rgb{0.08, 0.07, 0.08},
            inside(ellipse(x, y, aspect * 0.55, 0.82, 0.18, 0.22), 0.006));
    c = mix(c, Rgb{0.95, 0.8, 0.55},
            inside(box(x, y, aspect * 0.7, 0.3, aspect * 0.8, 0.38), 0.003));
    c = mix(c, Rgb{0.12, 0.08, 0.05}, inside(box(x, y, 0, 0.85, aspect, 1.1), 0.003));
    return c;
}

// Fog over a lake: every tone within a fifth of the range, the trees only a
// shade darker than the air.
Rgb lowContrast(double x, double y, double aspect) {
    Rgb c = mix(Rgb{0.66, 0.68, 0.7}, Rgb{0.74, 0.75, 0.76}, y);
    const double mist = fractalNoise(x * 3, y * 6, 4, 41);
    c = c + grey(0.04 * (mist - 0.5));
    for (int i = 0; i < 7; ++i) {
        const double tx = aspect * (0.08 + 0.14 * i) + 0.03 * std::sin(i * 2.3);
        const double height = 0.25 + 0.12 * latticeValue(i, 0, 42);
        const double tree = std::abs(x - tx) - 0.05 * (y - (0.6 - height)) / height;
        const double shade = 0.06 + 0.03 * latticeValue(i, 1, 43);
        if (y > 0.6 - height && y < 0.62)
            c = mix(c, c * (1 - shade * 1.4), inside(tree, 0.004));
    }
    if (y > 0.62)
        c = mix(c,
                grey(0.7) + grey(0.03 * std::sin(y * 300 + 4 * fractalNoise(x * 4, y * 4, 2, 44))),
                0.8);
    return c;
}

// A tabby's face filling the frame: fine strands of fur in every direction,
// dark stripes, pale whiskers and muzzle, two green eyes and a blurred room
// behind. Fine texture everywhere is what makes line looks scribble black and
// tints run together; a smooth scene never shows either.
Rgb fur(double x, double y, double aspect) {
    const double cx = aspect * 0.42;
    Rgb c = mix(Rgb{0.78, 0.7, 0.72}, Rgb{0.52, 0.46, 0.44}, smoothstep(0.1, 0.9, y)) +
            grey(0.12 * (fractalNoise(x * 2, y * 2, 3, 61) - 0.5));
    // Each strand lies along the way fur grows, out from the middle of the
    // brow: noise stretched along that direction, turned a little at a time.
    const double angle = std::atan2(y + 0.4, x - cx);
    const double along = x * std::cos(angle) + y * std::sin(angle);
    const double across = -x * std::sin(angle) + y * std::cos(angle);
    const double strands = valueNoise(across * 110, along * 9, 62) - 0.5;
    const double fineStrands = valueNoise(across * 190, along * 16, 63) - 0.5;
    const double stripes = smoothstep(
        0.45, 0.8, 0.5 + 0.5 * std::sin(angle * 24 + 4 * fractalNoise(x * 5, y * 5, 2, 64)));
    Rgb coat = mix(Rgb{0.7, 0.58, 0.46}, Rgb{0.34, 0.27, 0.2}, stripes * 0.55);
    coat = mix(coat, Rgb{0.9, 0.87, 0.82},
               inside(ellipse(x, y, cx, 0.9, 0.26, 0.22), 0.08) * (1 - stripes * 0.6));
    coat = coat * (1 + 0.4 * strands + 0.25 * fineStrands);
    const double head = ellipse(x, y, cx, 0.55, 0.55, 0.6);
    c = mix(c, coat, inside(head, 0.02));
    // Eyes: green irises with a slit of pupil and a catch light.
    for (const double side : {-1.0, 1.0}) {
        const double ex = cx + side * 0.2;
        const double iris = ellipse(x, y, ex, 0.42, 0.075, 0.06);
        c = mix(c, grey(0.1), inside(iris - 0.012, 0.004));
        c = mix(c, mix(Rgb{0.62, 0.66, 0.2}, Rgb{0.4, 0.46, 0.12}, (y - 0.36) / 0.12),
                inside(iris, 0.004));
        c = mix(c, grey(0.04), inside(ellipse(x, y, ex, 0.42, 0.018, 0.055), 0.003));
        c = mix(c, grey(0.95), inside(ellipse(x, y, ex - 0.025, 0.4, 0.008, 0.008), 0.002));
    }
    // A pink nose and pale whiskers.
    c = mix(c, Rgb{0.78, 0.45, 0.4}, inside(ellipse(x, y, cx, 0.66, 0.045, 0.03), 0.004));
    for (int i = 0; i < 6; ++i) {
        const double side = i < 3 ? -1 : 1;
        const double wy = 0.72 + 0.03 * (i % 3);
        const double wx = x - cx - side * 0.06;
        if (wx * side > 0) {
            const double whisker = std::abs(y - wy - 0.15 * wx * wx * (i % 3 + 1)) - 0.0015;
            c = mix(c, grey(0.92), inside(whisker, 0.0015) * smoothstep(0.45, 0.0, std::abs(wx)));
        }
    }
    return c;
}

// A rocket on its pad at night: a deep blue sky lighter at the horizon, a
// floodlit white rocket and the dark lattice of its tower, and a row of lamps
// along the ground.
Rgb nightLaunch(double x, double y, double aspect) {
    Rgb c = mix(Rgb{0.08, 0.14, 0.3}, Rgb{0.42, 0.48, 0.6}, smoothstep(0.0, 0.9, y));
    c = c + grey(0.02 * (fractalNoise(x * 5, y * 5, 3, 71) - 0.5));
    const double rx = aspect * 0.5;
    // The tower: two dark uprights joined by cross braces.
    const double towerLeft = rx + 0.07, towerRight = rx + 0.14;
    const double inTower = inside(box(x, y, towerLeft, 0.15, towerRight, 0.9), 0.002);
    const double braces = std::abs(std::fmod(y - (x - towerLeft), 0.07) - 0.035) - 0.03;
    const double uprights = std::min(std::abs(x - towerLeft), std::abs(x - towerRight)) - 0.006;
    c = mix(c, Rgb{0.12, 0.14, 0.2}, inTower * inside(std::min(braces, uprights), 0.002));
    // Lightning masts at both edges of the frame: dense dark lattices.
    for (const double mast : {0.1, aspect - 0.1}) {
        const double inMast = inside(box(x, y, mast - 0.08, 0.05, mast + 0.08, 0.9), 0.002);
        const double lattice = std::min(std::abs(std::fmod(y + x, 0.035) - 0.0175),
                                        std::abs(std::fmod(y - x + 2, 0.035) - 0.0175)) -
                               0.003;
        c = mix(c, Rgb{0.1, 0.12, 0.18}, inMast * inside(lattice, 0.0015));
    }
    // The rocket: a floodlit white body lit from the right, a black band.
    const double body = box(x, y, rx - 0.025, 0.22, rx + 0.025, 0.9);
    const double nose = ellipse(x, y, rx, 0.22, 0.025, 0.06);
    const Rgb white = grey(0.78 + 0.2 * smoothstep(rx - 0.025, rx + 0.025, x));
    c = mix(c, white, inside(std::min(body, nose), 0.002));
    c = mix(c, grey(0.1), inside(box(x, y, rx - 0.025, 0.52, rx + 0.025, 0.55), 0.002));
    // The ground and its lamps, each with a warm glow.
    if (y > 0.9)
        c = Rgb{0.06, 0.06, 0.08} + grey(0.03 * fractalNoise(x * 30, y * 30, 2, 72));
    for (int i = 0; i < 9; ++i) {
        const double lx = aspect * (0.05 + 0.11 * i);
        const double glow = std::exp(-std::pow(std::hypot(x - lx, y - 0.9) / 0.02, 2));
        c = c + Rgb{1.0, 0.8, 0.45} * glow;
    }
    return c;
}

// A black-and-white photograph: the portrait as grey film would record it,
// where colour looks and grey looks can differ only by their tone and grain.
Rgb blackAndWhite(double x, double y, double aspect) {
    return grey(luminance(portrait(x, y, aspect)));
}

Rgb paper(double x, double y, double) {
    return Rgb{0.95, 0.94, 0.9} * (0.97 + 0.04 * fractalNoise(x * 8, y * 8, 4, 51));
}

void writeText(graphics::BitmapContext& canvas) {
    const double width = canvas.width(), height = canvas.height();
    const double lineHeight = height / 9;
    const graphics::TextStyle title{
        graphics::Font::system(lineHeight * 0.8, graphics::FontWeight::bold),
        graphics::Color{0.08, 0.08, 0.1, 1}, graphics::TextAlignment::natural, 1};
    graphics::TextLayout("Harbour Notes", title)
        .draw(canvas.context(),
              graphics::Rect::make(width * 0.06, lineHeight * 0.5, width, lineHeight));
    const graphics::TextStyle body{graphics::Font::system(lineHeight * 0.42),
                                   graphics::Color{0.12, 0.12, 0.14, 1},
                                   graphics::TextAlignment::natural, 1};
    const char* lines[] = {"The boats came in before noon, low in the water,",
                           "and the market filled with crates of silver fish.",
                           "Prices: 12 cod, 7 mackerel, 30 herring (per crate).",
                           "Weather: grey, light wind from the north-west.",
                           "Next tide 14:35 - harbour master's office closed."};
    double top = lineHeight * 1.9;
    for (const char* line : lines) {
        graphics::TextLayout(line, body)
            .draw(canvas.context(), graphics::Rect::make(width * 0.06, top, width, lineHeight));
        top += lineHeight * 1.15;
    }
}

} // namespace

std::span<const PhotoLikeScene> allPhotoLikeScenes() {
    static constexpr std::array scenes{
        PhotoLikeScene::portrait, PhotoLikeScene::overcastStreet, PhotoLikeScene::landscape,
        PhotoLikeScene::dark,     PhotoLikeScene::lowContrast,    PhotoLikeScene::text,
        PhotoLikeScene::fur,      PhotoLikeScene::nightLaunch,    PhotoLikeScene::blackAndWhite};
    return scenes;
}

std::string_view sceneName(PhotoLikeScene scene) {
    switch (scene) {
    case PhotoLikeScene::portrait:
        return "portrait";
    case PhotoLikeScene::overcastStreet:
        return "overcast street";
    case PhotoLikeScene::landscape:
        return "landscape";
    case PhotoLikeScene::dark:
        return "dark";
    case PhotoLikeScene::lowContrast:
        return "low contrast";
    case PhotoLikeScene::text:
        return "text";
    case PhotoLikeScene::fur:
        return "fur";
    case PhotoLikeScene::nightLaunch:
        return "night launch";
    case PhotoLikeScene::blackAndWhite:
        return "black and white";
    }
    return "";
}

graphics::ImagePtr paintScene(PhotoLikeScene scene, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<graphics::BitmapContext> canvas;
    switch (scene) {
    case PhotoLikeScene::portrait:
        canvas = paint(width, height, portrait);
        break;
    case PhotoLikeScene::overcastStreet:
        canvas = paint(width, height, overcastStreet);
        break;
    case PhotoLikeScene::landscape:
        canvas = paint(width, height, landscape);
        break;
    case PhotoLikeScene::dark:
        canvas = paint(width, height, dark);
        break;
    case PhotoLikeScene::lowContrast:
        canvas = paint(width, height, lowContrast);
        break;
    case PhotoLikeScene::fur:
        canvas = paint(width, height, fur);
        break;
    case PhotoLikeScene::nightLaunch:
        canvas = paint(width, height, nightLaunch);
        break;
    case PhotoLikeScene::blackAndWhite:
        canvas = paint(width, height, blackAndWhite);
        break;
    case PhotoLikeScene::text:
        canvas = paint(width, height, paper);
        if (canvas)
            writeText(*canvas);
        break;
    }
    return canvas ? canvas->makeImage() : nullptr;
}

} // namespace assets
