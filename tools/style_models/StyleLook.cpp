#include "tools/style_models/StyleLook.h"

#include "effects/PixelBufferImage.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ml/FeatureProvider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace stylelook {

namespace {

using foundation::Error;
using foundation::Result;

struct Rgb {
    double r, g, b;
};

std::uint8_t byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Smooth value noise in 0...1 at about `scale` pixels, the same on every run.
double noise(double x, double y, double scale, unsigned seed) {
    const auto lattice = [seed](int i, int j) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u +
                          static_cast<std::uint32_t>(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
    };
    const double u = x / scale, v = y / scale;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const double fu = u - i, fv = v - j;
    const double su = fu * fu * (3 - 2 * fu), sv = fv * fv * (3 - 2 * fv);
    const double top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * su;
    const double bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * su;
    return top + (bottom - top) * sv;
}

// Noise over several scales, roughly in -0.5...0.5.
double detail(double x, double y, unsigned seed) {
    return noise(x, y, 24, seed) * 0.5 + noise(x, y, 6, seed + 1) * 0.3 +
           noise(x, y, 2, seed + 2) * 0.2 - 0.5;
}

graphics::ImagePtr paint(int width, int height, const std::function<Rgb(double, double)>& at) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const Rgb c = at(x, y);
            row[4 * x] = byte(c.b);
            row[4 * x + 1] = byte(c.g);
            row[4 * x + 2] = byte(c.r);
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

double inside(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

constexpr int fixtureWidth = 480, fixtureHeight = 600;

// A head and shoulders against a muted wall, lit from the left.
Rgb portrait(double x, double y) {
    const double grain = detail(x, y, 7) * 0.06;
    Rgb c = mix({0.42, 0.5, 0.52}, {0.62, 0.66, 0.64}, x / fixtureWidth);
    const double shoulders = std::hypot((x - 240) / 220, (y - 640) / 170) - 1;
    c = mix(c, {0.55, 0.16, 0.18}, inside(shoulders * 160));
    const double neck = std::max(std::abs(x - 240) - 48, y - 520);
    const double faceDistance = std::hypot((x - 240) / 105, (y - 290) / 140) - 1;
    const double light =
        std::clamp(0.75 + 0.35 * (240 - x) / 105 - 0.15 * (y - 290) / 140, 0.45, 1.05);
    const Rgb skin = scaled({0.86, 0.66, 0.55}, light);
    c = mix(c, scaled(skin, 0.85), inside(std::max(neck, 400 - y)));
    c = mix(c, skin, inside(faceDistance * 120));
    const double hair = std::hypot((x - 240) / 120, (y - 250) / 150) - 1;
    if (y < 250 || std::abs(x - 240) > 98)
        c = mix(c, {0.25 + grain, 0.16, 0.1}, inside(hair * 140) * (y < 430 ? 1 : 0));
    for (const double eye : {195.0, 285.0}) {
        c = mix(c, {0.95, 0.95, 0.93}, inside(std::hypot((x - eye) / 20, (y - 285) / 9) * 9 - 9));
        c = mix(c, {0.22, 0.3, 0.38}, inside(std::hypot(x - eye, y - 285) - 7));
        c = mix(c, {0.3, 0.2, 0.15},
                inside(std::abs(y - 262 + 0.02 * (x - eye) * (x - eye)) - 2.5) *
                    (std::abs(x - eye) < 24 ? 1 : 0));
    }
    c = mix(c, {0.7, 0.3, 0.3}, inside(std::hypot((x - 240) / 38, (y - 365) / 10) * 10 - 10));
    c = mix(c, scaled(skin, 0.75),
            inside(std::abs(x - 245 + 0.15 * (y - 300)) - 2) * (y > 290 && y < 335 ? 1 : 0));
    return {c.r + grain, c.g + grain, c.b + grain};
}

// An overcast street: white-grey sky, houses with windows, a road, a red car.
Rgb street(double x, double y) {
    const double grain = detail(x, y, 11) * 0.05;
    Rgb c = mix({0.86, 0.87, 0.88}, {0.74, 0.76, 0.78}, y / 200);
    const int house = static_cast<int>(x / 96);
    const double roof = 170 + 40 * std::sin(house * 2.3) + 20 * std::cos(house * 1.1);
    if (y > roof) {
        const std::array<Rgb, 5> walls = {{{0.62, 0.52, 0.45},
                                           {0.7, 0.68, 0.62},
                                           {0.5, 0.5, 0.52},
                                           {0.72, 0.6, 0.5},
                                           {0.58, 0.6, 0.56}}};
        c = walls[static_cast<std::size_t>(house) % walls.size()];
        const double wx = std::fmod(x, 32), wy = std::fmod(y - roof, 56);
        if (wx > 8 && wx < 24 && wy > 14 && wy < 40 && y < 440)
            c = {0.28, 0.32, 0.36};
        if (std::fmod(x, 96) < 3)
            c = scaled(c, 0.7);
    }
    if (y > 440)
        c = mix({0.45, 0.45, 0.46}, {0.55, 0.55, 0.55}, (y - 440) / 160);
    if (y > 505 && y < 512 && std::fmod(x, 80) < 40)
        c = {0.88, 0.88, 0.84};
    if (x > 90 && x < 250 && y > 445 && y < 500)
        c = {0.72, 0.12, 0.12};
    if (x > 120 && x < 215 && y > 415 && y <= 445)
        c = {0.35, 0.4, 0.45};
    for (const double wheel : {125.0, 215.0})
        c = mix(c, {0.1, 0.1, 0.1}, inside(std::hypot(x - wheel, y - 500) - 16));
    return {c.r + grain, c.g + grain, c.b + grain};
}

// A landscape: blue sky with clouds, hills, trees and a lake.
Rgb landscape(double x, double y) {
    const double grain = detail(x, y, 23) * 0.08;
    Rgb c = mix({0.3, 0.5, 0.85}, {0.7, 0.82, 0.95}, y / 260);
    c = mix(c, {0.97, 0.97, 0.97}, std::clamp((noise(x, y * 2.5, 60, 5) - 0.55) * 4, 0.0, 1.0));
    const double far = 250 + 40 * std::sin(x / 70) + 25 * noise(x, 0, 30, 9);
    if (y > far)
        c = mix({0.42, 0.52, 0.6}, {0.36, 0.48, 0.4}, (y - far) / 80);
    const double near = 330 + 30 * std::sin(x / 45 + 1) + 30 * noise(x, 0, 20, 3);
    if (y > near)
        c = {0.3 + grain, 0.5 + grain, 0.2};
    for (int tree = 0; tree < 6; ++tree) {
        const double tx = 40 + tree * 83, ty = 360 + 15 * std::sin(tree * 1.7);
        const double crown = std::hypot((x - tx) / 26, (y - ty) / 40) - 1;
        c = mix(c, {0.12 + grain, 0.3 + grain, 0.12}, inside(crown * 30));
        c = mix(c, {0.3, 0.2, 0.12},
                inside(std::max(std::abs(x - tx) - 4, std::abs(y - ty - 55) - 15)));
    }
    if (y > 470)
        c = mix({0.25, 0.42, 0.62}, {0.45, 0.6, 0.75}, 0.5 + 0.5 * std::sin(y / 3 + x / 40));
    return {c.r + grain, c.g + grain, c.b + grain};
}

// A clear evening: a deep blue sky fading to a pale horizon, a slender white tower
// in its gantry, a dark shore with a few lights; mostly one smooth tone.
Rgb evening(double x, double y) {
    const double grain = detail(x, y, 31) * 0.03;
    Rgb c = mix({0.12, 0.22, 0.5}, {0.55, 0.62, 0.78}, std::pow(y / 470, 1.5));
    const double towerEdge = std::abs(x - 250) - (y < 150 ? 3 + (y - 90) * 0.05 : 6);
    if (y > 90)
        c = mix(c, {0.92, 0.92, 0.9}, inside(towerEdge));
    const bool rung = std::fmod(y, 30) < 5 && x > 268 && x < 292;
    const double posts = std::min(std::abs(x - 268), std::abs(x - 292)) - 3;
    if (y > 170)
        c = mix(c, {0.22, 0.22, 0.26}, rung ? 1 : inside(posts));
    if (y > 470 + 6 * std::sin(x / 37)) {
        c = {0.1, 0.1, 0.13};
        const int column = static_cast<int>(x / 23), row = static_cast<int>(y / 12);
        if ((column * 7 + row * 3) % 5 == 0 && std::fmod(x, 23) < 6 && std::fmod(y, 12) < 5)
            c = {0.98, 0.85, 0.55};
    }
    return {c.r + grain, c.g + grain, c.b + grain};
}

graphics::ImagePtr retoned(const graphics::Image& photo, double (*curve)(double)) {
    auto bitmap = photo.bitmap()->copy();
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width() * 4; ++x)
            if (x % 4 != 3)
                bitmap->row(y)[x] = byte(curve(bitmap->row(y)[x] / 255.0));
    return graphics::Image::make(std::move(bitmap));
}

struct Luma {
    int width = 0, height = 0;
    std::vector<double> values;
    double at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return values[static_cast<std::size_t>(y) * width + x];
    }
};

// One value a pixel, from its bytes (blue, green, red, alpha).
template <typename ValueOfPixel> Luma plane(const graphics::Image& picture, ValueOfPixel value) {
    const auto& bitmap = *picture.bitmap();
    Luma out{bitmap.width(), bitmap.height(), {}};
    out.values.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.values.push_back(value(bitmap.row(y) + 4 * x));
    return out;
}

Luma luma(const graphics::Image& picture) {
    return plane(picture,
                 [](const std::uint8_t* p) { return 0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]; });
}

// One channel's share of the sum of the three, in 0...1; grey where the picture
// is too dark for its hue to be seen.
Luma chromaticity(const graphics::Image& picture, int channel) {
    return plane(picture, [channel](const std::uint8_t* p) {
        const double sum = p[0] + p[1] + p[2];
        return sum < 30 ? 1.0 / 3 : p[2 - channel] / sum;
    });
}

Luma blurred(const Luma& in, double sigma) {
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel;
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel.emplace_back(std::exp(-i * i / (2 * sigma * sigma)));
    for (auto& k : kernel)
        k /= sum;
    Luma across = in, out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double v = 0;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[static_cast<std::size_t>(i + radius)] * in.at(x + i, y);
            across.values[static_cast<std::size_t>(y) * in.width + x] = v;
        }
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double v = 0;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[static_cast<std::size_t>(i + radius)] * across.at(x, y + i);
            out.values[static_cast<std::size_t>(y) * in.width + x] = v;
        }
    return out;
}

// Sobel derivatives in levels per pixel.
std::pair<double, double> gradient(const Luma& l, int x, int y) {
    const double gx = (l.at(x + 1, y - 1) + 2 * l.at(x + 1, y) + l.at(x + 1, y + 1) -
                       l.at(x - 1, y - 1) - 2 * l.at(x - 1, y) - l.at(x - 1, y + 1)) /
                      8;
    const double gy = (l.at(x - 1, y + 1) + 2 * l.at(x, y + 1) + l.at(x + 1, y + 1) -
                       l.at(x - 1, y - 1) - 2 * l.at(x, y - 1) - l.at(x + 1, y - 1)) /
                      8;
    return {gx, gy};
}

} // namespace

std::vector<NamedPicture> lookFixtures() {
    const auto portraitPhoto = paint(fixtureWidth, fixtureHeight, portrait);
    const auto streetPhoto = paint(fixtureWidth, fixtureHeight, street);
    const auto landscapePhoto = paint(fixtureWidth, fixtureHeight, landscape);
    return {{"portrait", portraitPhoto},
            {"overcast street", streetPhoto},
            {"landscape", landscapePhoto},
            {"dark room", dimmed(*portraitPhoto)},
            {"street at dusk", dimmed(*streetPhoto)},
            {"tower at nightfall", dimmed(*paint(fixtureWidth, fixtureHeight, evening))},
            {"fog", fogged(*landscapePhoto)},
            {"face in fog", fogged(*portraitPhoto)}};
}

graphics::ImagePtr dimmed(const graphics::Image& photo) {
    return retoned(photo, [](double v) { return std::pow(v, 1.6) * 0.38; });
}

graphics::ImagePtr fogged(const graphics::Image& photo) {
    return retoned(photo, [](double v) { return 0.7 + (v - 0.7) * 0.25; });
}

graphics::ImagePtr coverCrop(const graphics::Image& photo, int width, int height) {
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    const auto size = photo.size();
    const double factor = std::max(width / size.width, height / size.height);
    const double w = size.width * factor, h = size.height * factor;
    canvas->context().drawImage(photo,
                                graphics::Rect::make((width - w) / 2, (height - h) / 2, w, h));
    return canvas->makeImage();
}

Result<StyleRunner> StyleRunner::load(const std::filesystem::path& modelFile) {
    const auto compiled = VELMORA_TRY(ml::Model::compileModel(foundation::Url::fileURL(modelFile)));
    auto model = ml::Model::load(compiled);
    std::error_code ignored;
    std::filesystem::remove_all(compiled.filePath().parent_path(), ignored);
    if (!model)
        return model.error();
    return StyleRunner(std::move(model.value()));
}

Result<StyledPicture> StyleRunner::run(const graphics::Image& photo) const {
    const auto& d = m_model->description();
    auto cropped = coverCrop(photo, d.inputWidth, d.inputHeight);
    auto input = effects::pixelBuffer(*cropped);
    if (!input)
        return Error("cannot make the input picture");
    std::map<std::string, ml::FeatureValue> values;
    values.emplace(d.inputName, ml::FeatureValue::withPixelBuffer(input));
    const auto output = VELMORA_TRY(m_model->prediction(ml::DictionaryFeatureProvider(values)));
    const auto value = output->featureValueForName(d.outputName);
    if (!value)
        return Error("the model gave no \"" + d.outputName + "\"");
    auto styled = effects::imageFromPixelBuffer(*value->imageBufferValue());
    if (!styled)
        return Error("cannot read the styled picture");
    return StyledPicture{cropped, styled};
}

double nearBlackShare(const graphics::Image& picture) {
    const auto l = luma(picture);
    const auto dark =
        std::count_if(l.values.begin(), l.values.end(), [](double v) { return v < 40; });
    return static_cast<double>(dark) / static_cast<double>(l.values.size());
}

double meanDifference(const graphics::Image& first, const graphics::Image& second) {
    const auto& a = *first.bitmap();
    const auto& b = *second.bitmap();
    const int width = std::min(a.width(), b.width()), height = std::min(a.height(), b.height());
    double total = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                total += std::abs(a.row(y)[4 * x + channel] - b.row(y)[4 * x + channel]);
    return total / (3.0 * width * height);
}

EdgeOffset edgeOffset(const graphics::Image& photo, const graphics::Image& styled) {
    // The photo's strong edges: local maxima across the edge among its steepest
    // twentieth of pixels, the outlines a person sees. For each, the nearest peak of the styled
    // picture's change along the edge's normal, within `reach` pixels; edges the style smoothed
    // away (less than `faint` levels per pixel there) are not counted. Both pictures are blurred
    // alike first, so marks and screens finer than an edge do not count as edges; a
    // symmetric blur moves no edge.
    constexpr int reach = 4;
    constexpr double faint = 2;
    const auto p = blurred(luma(photo), 1.5);
    const auto s = blurred(luma(styled), 1.5);
    std::vector<double> magnitudes;
    for (int y = 1; y < p.height - 1; y += 2)
        for (int x = 1; x < p.width - 1; x += 2) {
            const auto [gx, gy] = gradient(p, x, y);
            magnitudes.push_back(std::hypot(gx, gy));
        }
    std::nth_element(magnitudes.begin(), magnitudes.begin() + magnitudes.size() * 19 / 20,
                     magnitudes.end());
    const double strong = std::max(3.0, magnitudes[magnitudes.size() * 19 / 20]);
    EdgeOffset result;
    double total = 0;
    for (int y = reach + 1; y < p.height - reach - 1; ++y)
        for (int x = reach + 1; x < p.width - reach - 1; ++x) {
            const auto [gx, gy] = gradient(p, x, y);
            const double magnitude = std::hypot(gx, gy);
            if (magnitude < strong)
                continue;
            const double nx = gx / magnitude, ny = gy / magnitude;
            const auto along = [&](const Luma& l, int t) {
                const auto [ax, ay] = gradient(l, static_cast<int>(std::lround(x + t * nx)),
                                               static_cast<int>(std::lround(y + t * ny)));
                return std::abs(ax * nx + ay * ny);
            };
            if (along(p, 1) > magnitude || along(p, -1) > magnitude)
                continue;
            // The same edge in the styled picture: climb from here to the nearest
            // peak of its change along the normal.
            int at = 0;
            double best = along(s, 0);
            for (int step = 0; step < 2 * reach; ++step) {
                const double ahead = along(s, at + 1), behind = along(s, at - 1);
                const int move = ahead > best && ahead >= behind ? 1 : behind > best ? -1 : 0;
                if (move == 0 || std::abs(at + move) > reach)
                    break;
                at += move;
                best = std::max(ahead, behind);
            }
            if (best < faint)
                continue;
            total += std::abs(at);
            ++result.edgePoints;
        }
    result.meanPixels = result.edgePoints ? total / result.edgePoints : 0;
    return result;
}

namespace {

// The scale of the local measures on flat colour: about the size of a brush stroke.
constexpr double strokeScale = 8;

enum class Flatness { luminance, luminanceAndChromaticity };

// Where the photo is flat: its luminance does not depart from the mean around it,
// nor, where `flatness` asks for one flat colour, its chromaticity, so no edge of
// the photo comes into a measure taken there.
std::vector<bool> flatPixels(const graphics::Image& photo,
                             Flatness flatness = Flatness::luminanceAndChromaticity) {
    constexpr double flatLevels = 2, flatShare = 0.005;
    const auto photoLuma = luma(photo);
    const auto photoLumaAround = blurred(photoLuma, strokeScale);
    std::vector<bool> flat(photoLuma.values.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
        flat[i] = std::abs(photoLuma.values[i] - photoLumaAround.values[i]) <= flatLevels;
    for (int c = 0; c < 2 && flatness == Flatness::luminanceAndChromaticity; ++c) {
        const auto chroma = chromaticity(photo, c);
        const auto chromaAround = blurred(chroma, strokeScale);
        for (std::size_t i = 0; i < flat.size(); ++i)
            flat[i] = flat[i] && std::abs(chroma.values[i] - chromaAround.values[i]) < flatShare;
    }
    return flat;
}

// The root mean square, over the flat pixels, of each plane's departure from its
// own mean around it, summed over the planes.
template <std::size_t count>
std::pair<double, int> flatSpread(const std::vector<bool>& flat,
                                  const std::array<Luma, count>& planes) {
    std::array<Luma, count> planesAround;
    for (std::size_t c = 0; c < count; ++c)
        planesAround[c] = blurred(planes[c], strokeScale);
    double total = 0;
    int pixels = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        if (!flat[i])
            continue;
        for (std::size_t c = 0; c < count; ++c) {
            const double d = planes[c].values[i] - planesAround[c].values[i];
            total += d * d;
        }
        ++pixels;
    }
    return {pixels ? std::sqrt(total / pixels) : 0, pixels};
}

} // namespace

HueSpread flatHueSpread(const graphics::Image& photo, const graphics::Image& styled) {
    const auto [spread, pixels] = flatSpread(
        flatPixels(photo), std::array<Luma, 2>{chromaticity(styled, 0), chromaticity(styled, 1)});
    return {100 * spread, pixels};
}

ShadeSpread flatShadeSpread(const graphics::Image& photo, const graphics::Image& styled) {
    const auto [spread, pixels] = flatSpread(flatPixels(photo), std::array<Luma, 1>{luma(styled)});
    return {spread, pixels};
}

HuesKept huesKept(const graphics::Image& photo, const graphics::Image& styled) {
    // Clearly warm: red above green above blue by a margin; clearly blue: blue above
    // both by a margin; a grey dark: dim, its channels within half a margin. Kept
    // warm: red still above green and blue; kept blue: blue still above red; a grey
    // dark kept: green not above both others by a margin.
    constexpr int margin = 20, dark = 80;
    const auto& p = *photo.bitmap();
    const auto& s = *styled.bitmap();
    HuesKept result;
    int warmKept = 0, blueKept = 0, darkKept = 0;
    for (int y = 0; y < std::min(p.height(), s.height()); ++y)
        for (int x = 0; x < std::min(p.width(), s.width()); ++x) {
            const std::uint8_t* a = p.row(y) + 4 * x;
            const std::uint8_t* b = s.row(y) + 4 * x;
            if (a[2] >= a[1] + margin / 2 && a[1] >= a[0] + margin / 2) {
                ++result.warmPixels;
                warmKept += b[2] > b[1] && b[2] > b[0];
            } else if (a[0] >= a[2] + margin && a[0] >= a[1]) {
                ++result.bluePixels;
                blueKept += b[0] > b[2];
            } else if (std::max({a[0], a[1], a[2]}) < dark &&
                       std::max({a[0], a[1], a[2]}) - std::min({a[0], a[1], a[2]}) <= margin / 2) {
                ++result.greyDarkPixels;
                darkKept += b[1] < std::max(b[0], b[2]) + margin;
            }
        }
    if (result.warmPixels)
        result.warm = static_cast<double>(warmKept) / result.warmPixels;
    if (result.bluePixels)
        result.blue = static_cast<double>(blueKept) / result.bluePixels;
    if (result.greyDarkPixels)
        result.darkNotGreen = static_cast<double>(darkKept) / result.greyDarkPixels;
    return result;
}

DarkSpecks darkSpecksOnLight(const graphics::Image& photo, const graphics::Image& styled) {
    // Light: the styled picture's mean luminance around a pixel, over a few dots,
    // is past `light`; much darker: the pixel is under `darker` of that mean. Only
    // where the photo's luminance is flat, so that the photo's own dark details do
    // not count; a dot may stray in hue from a flat colour.
    constexpr double light = 150, darker = 0.7;
    const auto flat = flatPixels(photo, Flatness::luminance);
    const auto styledLuma = luma(styled);
    const auto styledLumaAround = blurred(styledLuma, strokeScale);
    DarkSpecks result;
    int dark = 0;
    for (std::size_t i = 0; i < std::min(flat.size(), styledLuma.values.size()); ++i) {
        if (!flat[i] || styledLumaAround.values[i] < light)
            continue;
        ++result.lightPixels;
        dark += styledLuma.values[i] < darker * styledLumaAround.values[i];
    }
    result.share = result.lightPixels ? static_cast<double>(dark) / result.lightPixels : 0;
    return result;
}

DarkPatches darkPatchesOnFlat(const graphics::Image& photo, const graphics::Image& styled) {
    // The styled luminance over about a dab (`dab`) against its mean over a few
    // strokes around it: a patch the size of a dab that is `deeper` levels under
    // that mean reads as a stain, where fine ridges and thin shaded edges, averaged
    // over the dab, do not.
    constexpr double dab = 3, deeper = 8;
    const auto flat = flatPixels(photo);
    const auto styledLuma = luma(styled);
    const auto overDab = blurred(styledLuma, dab);
    const auto overStrokes = blurred(styledLuma, 1.5 * strokeScale);
    DarkPatches result;
    int dark = 0;
    for (std::size_t i = 0; i < std::min(flat.size(), styledLuma.values.size()); ++i) {
        if (!flat[i])
            continue;
        ++result.flatPixels;
        dark += overDab.values[i] < overStrokes.values[i] - deeper;
    }
    result.share = result.flatPixels ? static_cast<double>(dark) / result.flatPixels : 0;
    return result;
}

} // namespace stylelook
