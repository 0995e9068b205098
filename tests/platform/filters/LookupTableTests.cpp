// The lookup against a table of unrelated values: each looked-up colour must
// come from the texels the tile layout names, so any slip in where the table is
// read (tile, row, column, channel) shows, which smooth tables would hide.
#include "FilterTestSupport.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/LookupFilter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace filtertests;

namespace {

// Three xor-shifts then a multiply turn neighbouring integers into unrelated 32-bit patterns, so
// adjacent texels and pixels share no values.
std::uint32_t scrambled(std::uint32_t value) {
    value ^= value << 13;
    value ^= value >> 17;
    value ^= value << 5;
    return value * 2654435761u;
}

Rgba tableEntry(int x, int y) {
    // The +1 keeps the input non-zero, since a zero passes through the shifts and the multiply
    // unchanged; red, green and blue are the low three bytes, alpha is always opaque.
    const std::uint32_t bits = scrambled(static_cast<std::uint32_t>(x * 512 + y + 1));
    return {static_cast<int>(bits & 255), static_cast<int>((bits >> 8) & 255),
            static_cast<int>((bits >> 16) & 255), 255};
}

constexpr int pictureSize = 24;

// Every channel's extremes and the blue values that fall exactly on a tile,
// then scattered colours.
Rgba picturePixel(int x, int y) {
    // On the blue axis 85 and 170 land exactly on tiles 21 and 42 (85 / 255 * 63 = 21); 84 and 86
    // fall just either side.
    static constexpr int special[] = {0, 1, 84, 85, 86, 170, 254, 255};
    if (y == 0 && x < 8)
        return {special[x], special[7 - x], special[x], 255};
    // Every pixel outside the first eight of row 0 takes a scrambled colour; the offset keeps
    // these apart from the table's inputs.
    const std::uint32_t bits = scrambled(static_cast<std::uint32_t>(y * pictureSize + x + 99));
    return {static_cast<int>(bits & 255), static_cast<int>((bits >> 8) & 255),
            static_cast<int>((bits >> 16) & 255), 255};
}

struct Channels {
    double red, green, blue;
};

// Tile `index` sampled bilinearly at the texels value r and g fall between.
Channels sampleTile(int index, int r, int g) {
    // Maps a channel 0...255 onto texel positions 0...63 and gives the two texels and the weight
    // between them: 128 gives 31.62, so texels 31 and 32 at weight 0.62; 255 gives exactly 63,
    // capped to 63 and 63 at weight 0.
    auto axis = [](int value) {
        const double position = value / 255.0 * 63;
        const int first = static_cast<int>(position);
        return std::tuple{first, std::min(first + 1, 63), position - first};
    };
    const auto [x0, x1, wx] = axis(r);
    const auto [y0, y1, wy] = axis(g);
    // Tiles lie 8 across, 64 texels square: tile 9 starts at column 64, row 64.
    const int left = (index % 8) * 64;
    const int top = (index / 8) * 64;
    auto at = [&](int x, int y) {
        const Rgba e = tableEntry(left + x, top + y);
        return Channels{double(e.r), double(e.g), double(e.b)};
    };
    auto lerp = [](Channels a, Channels b, double t) {
        return Channels{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                        a.blue + (b.blue - a.blue) * t};
    };
    // Blends along red within each row of texels, then along green between the two rows.
    return lerp(lerp(at(x0, y0), at(x1, y0), wx), lerp(at(x0, y1), at(x1, y1), wx), wy);
}

Rgba expectedPixel(Rgba p, double intensity) {
    // Blue picks the two neighbouring tiles; on an exact tile such as blue 85, floor and ceil are
    // both 21 and the weight f is 0.
    const double n = p.b / 255.0 * 63;
    const Channels low = sampleTile(static_cast<int>(std::floor(n)), p.r, p.g);
    const Channels high = sampleTile(static_cast<int>(std::ceil(n)), p.r, p.g);
    const double f = n - std::floor(n);
    auto channel = [&](int original, double lowValue, double highValue) {
        const double looked = (lowValue + (highValue - lowValue) * f) / 255.0;
        // Intensity mixes from the original towards the looked-up colour: 0.4 keeps 60% of the
        // original. The result is rounded to 8 bits as the filter stores it.
        return stored(unit(original) + (looked - unit(original)) * intensity);
    };
    return {channel(p.r, low.red, high.red), channel(p.g, low.green, high.green),
            channel(p.b, low.blue, high.blue), p.a};
}

TEST(LookupTable, ReadsTheTexelsTheTileLayoutNames) {
    const auto table = makeImage(512, 512, tableEntry);
    const auto picture = makeImage(pictureSize, pictureSize, picturePixel);
    for (const float intensity : {1.0f, 0.4f}) {
        auto lookup = std::make_shared<filters::LookupFilter>();
        lookup->setLookupImage(std::make_shared<filters::PictureInput>(table));
        lookup->lookupImage()->processImage();
        lookup->setIntensity(intensity);
        // Runs the one picture through the lookup alone and returns the result, or nothing on
        // failure.
        const auto result = filters::filterImage(picture, lookup);
        ASSERT_TRUE(result);
        // closeTo allows one 8-bit step per channel for the double-versus-single-precision
        // rounding, far less than a wrong texel would move the colour.
        for (int y = 0; y < pictureSize; ++y)
            for (int x = 0; x < pictureSize; ++x)
                EXPECT_TRUE(
                    closeTo(pixelAt(*result, x, y), expectedPixel(picturePixel(x, y), intensity)))
                    << "at " << x << "," << y << " intensity " << intensity;
    }
}

} // namespace
