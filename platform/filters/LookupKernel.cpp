//===- platform/filters/LookupKernel.cpp - Colour lookup through a table picture ===//

#include "platform/filters/LookupKernel.h"

#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/BitmapKeyedCache.h"
#include "platform/filters/LookupWideRows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace filters::kernels {

namespace {

constexpr float fullScale = 255.0f;
constexpr int lookupTableSize = 512;
constexpr int lookupTileSize = 64;

// A texel's four channels in the table's byte order (blue, green, red, alpha).
// GCC and Clang vector extensions: plain element-wise arithmetic, so each lane
// rounds exactly like the scalar expression it replaces.
using Channels = float __attribute__((vector_size(16)));

// The texel `offset` bytes into the table's copy, converted: byte offsets add up with
// no scaling per pixel.
Channels texelAt(const char* texels, std::ptrdiff_t offset) {
    using Bytes = std::uint8_t __attribute__((vector_size(4)));
    Bytes texel;
    std::memcpy(&texel, texels + offset, sizeof texel);
    return __builtin_convertvector(texel, Channels);
}

Channels splat(float value) {
    return Channels{value, value, value, value};
}

} // namespace

// The two texels an 8-bit value falls between along one tile axis, as byte
// offsets into the converted texels, and the weight of the second, repeated in
// every lane.
struct AxisTap {
    std::ptrdiff_t first;
    std::ptrdiff_t second;
    Channels weight;
};

// The two tiles around b·63, as byte offsets of their corners into the
// converted texels, and the weight of the second.
struct BlueTap {
    std::ptrdiff_t lowTile;
    std::ptrdiff_t highTile;
    Channels fraction;
};

struct LookupCoordinates {
    std::array<AxisTap, 256> red;   // column within a tile
    std::array<AxisTap, 256> green; // row within a tile
    std::array<BlueTap, 256> blue;
    // A copy of the table's texels, row after row with no padding between
    // rows, so sampling reads them as they are, and `lookupTexelPadding` zero
    // bytes after the last row for the wide loops.
    std::unique_ptr<std::uint8_t[]> texels;
    // Tells these coordinates apart from any made before or after, even at the
    // same address, for the per-thread memory of recent colours.
    std::uint64_t serial = 0;
};

namespace {

// The texel position, along one axis within a tile, of value v: the tile is
// inset by half a texel so bilinear sampling never leaves it.
float tileTexel(int value) {
    return static_cast<float>(value) / fullScale * (lookupTileSize - 1);
}

// A channel value as an index: whole numbers 0...255 convert exactly.
std::size_t valueIndex(float value) {
    return static_cast<std::size_t>(static_cast<int>(value));
}

// One tile sampled bilinearly, all four channels at once.
Channels sampleTile(const char* tile, const AxisTap& red, const AxisTap& green) {
    const char* top = tile + green.first;
    const char* bottom = tile + green.second;
    const Channels topFirst = texelAt(top, red.first);
    const Channels bottomFirst = texelAt(bottom, red.first);
    const Channels upper = topFirst + (texelAt(top, red.second) - topFirst) * red.weight;
    const Channels lower = bottomFirst + (texelAt(bottom, red.second) - bottomFirst) * red.weight;
    return upper + (lower - upper) * green.weight;
}

// The colours one thread looked up last, by colour: pictures that reach a
// lookup after an edge or toon pass hold few distinct colours (greys, a few
// posterised levels), so most pixels repeat a colour already sampled. An entry
// holds exactly what sampling gave, so answering from it changes nothing.
struct RecentColours {
    static constexpr int slotBits = 10;
    static constexpr std::uint32_t noColour = 0xffffffff;
    std::uint64_t serial = 0; // of the coordinates the entries were sampled from
    std::array<std::uint32_t, std::size_t{1} << slotBits> colours;
    std::array<Channels, std::size_t{1} << slotBits> sampled;
};

RecentColours& recentColours(const LookupCoordinates& coordinates) {
    thread_local RecentColours recent;
    if (recent.serial != coordinates.serial) {
        recent.serial = coordinates.serial;
        recent.colours.fill(RecentColours::noColour);
    }
    return recent;
}

void lookupPlain(const LookupCoordinates& coordinates, const PointStage& stage, PixelRow& row) {
    const auto* table = reinterpret_cast<const char*>(coordinates.texels.get());
    const int width = row.width;
    float* __restrict outRed = row.red;
    float* __restrict outGreen = row.green;
    float* __restrict outBlue = row.blue;
    // The looked-up colours, four floats a pixel in the table's channel order.
    float* __restrict sampled = scratchFloats(1, static_cast<std::size_t>(width) * 4);
    RecentColours& recent = recentColours(coordinates);
    for (int x = 0; x < width; ++x) {
        const std::size_t r = valueIndex(outRed[x]);
        const std::size_t g = valueIndex(outGreen[x]);
        const std::size_t b = valueIndex(outBlue[x]);
        const auto colour = static_cast<std::uint32_t>(r | g << 8 | b << 16);
        const std::size_t slot = (colour * 2654435761u) >> (32 - RecentColours::slotBits);
        if (recent.colours[slot] != colour) {
            const AxisTap& red = coordinates.red[r];
            const AxisTap& green = coordinates.green[g];
            const BlueTap& blue = coordinates.blue[b];
            const Channels low = sampleTile(table + blue.lowTile, red, green);
            const Channels high = sampleTile(table + blue.highTile, red, green);
            recent.sampled[slot] = low + (high - low) * blue.fraction;
            recent.colours[slot] = colour;
        }
        std::memcpy(sampled + 4 * static_cast<std::ptrdiff_t>(x), &recent.sampled[slot],
                    sizeof(Channels));
    }
    const float intensity = std::get<LookupParameters>(stage.parameters).intensity;
    for (int x = 0; x < width; ++x) {
        const float* pixel = sampled + 4 * static_cast<std::ptrdiff_t>(x);
        outRed[x] += (pixel[2] - outRed[x]) * intensity;
        outGreen[x] += (pixel[1] - outGreen[x]) * intensity;
        outBlue[x] += (pixel[0] - outBlue[x]) * intensity;
    }
}

struct LookupSample {
    float red;
    float green;
    float blue;
};

// Bilinear sample of the table at pixel coordinates (x, y), edges clamped.
LookupSample sampleTable(const Framebuffer& table, float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float wx = x - fx;
    const float wy = y - fy;
    const int maxX = table.width() - 1;
    const int maxY = table.height() - 1;
    const int x0 = std::clamp(static_cast<int>(fx), 0, maxX);
    const int x1 = std::clamp(static_cast<int>(fx) + 1, 0, maxX);
    const int y0 = std::clamp(static_cast<int>(fy), 0, maxY);
    const int y1 = std::clamp(static_cast<int>(fy) + 1, 0, maxY);
    const std::uint8_t* top = table.row(y0);
    const std::uint8_t* bottom = table.row(y1);
    auto channel = [&](int offset) {
        const float upper =
            top[4 * x0 + offset] + (top[4 * x1 + offset] - top[4 * x0 + offset]) * wx;
        const float lower =
            bottom[4 * x0 + offset] + (bottom[4 * x1 + offset] - bottom[4 * x0 + offset]) * wx;
        return upper + (lower - upper) * wy;
    };
    return {channel(2), channel(1), channel(0)};
}

void lookupAnySize(const PointStage& stage, PixelRow& row) {
    const Framebuffer& table = *stage.picture;
    const float intensity = std::get<LookupParameters>(stage.parameters).intensity;
    const float width = static_cast<float>(table.width());
    const float height = static_cast<float>(table.height());
    // The table is laid out for 512x512: tiles are inset by half of one of its
    // texels so bilinear sampling never reaches into the neighbouring tile.
    constexpr float tile = 0.125f;
    constexpr float inset = 0.5f / 512.0f;
    constexpr float span = tile - 1.0f / 512.0f;
    for (int x = 0; x < row.width; ++x) {
        const float r = row.red[x] / fullScale;
        const float g = row.green[x] / fullScale;
        const float blueIndex = row.blue[x] / fullScale * 63.0f;
        const float lowIndex = std::floor(blueIndex);
        const float highIndex = std::ceil(blueIndex);
        auto sampleTile = [&](float index) {
            const float tileRow = std::floor(index / 8.0f);
            const float tileColumn = index - tileRow * 8.0f;
            const float u = tileColumn * tile + inset + span * r;
            const float v = tileRow * tile + inset + span * g;
            return sampleTable(table, u * width - 0.5f, v * height - 0.5f);
        };
        const LookupSample low = sampleTile(lowIndex);
        const LookupSample high = sampleTile(highIndex);
        const float fraction = blueIndex - lowIndex;
        const float red = low.red + (high.red - low.red) * fraction;
        const float green = low.green + (high.green - low.green) * fraction;
        const float blue = low.blue + (high.blue - low.blue) * fraction;
        row.red[x] += (red - row.red[x]) * intensity;
        row.green[x] += (green - row.green[x]) * intensity;
        row.blue[x] += (blue - row.blue[x]) * intensity;
    }
}

constexpr std::size_t texelCount = std::size_t{lookupTableSize} * lookupTableSize;

std::shared_ptr<const LookupCoordinates> makeLookupCoordinates(const Framebuffer& table) {
    static std::atomic<std::uint64_t> madeSoFar{0};
    auto coordinates = std::make_shared<LookupCoordinates>();
    coordinates->serial = madeSoFar.fetch_add(1, std::memory_order_relaxed) + 1;
    coordinates->texels =
        std::make_unique_for_overwrite<std::uint8_t[]>(texelCount * 4 + lookupTexelPadding);
    std::uint8_t* texels = coordinates->texels.get();
    std::fill_n(texels + texelCount * 4, lookupTexelPadding, std::uint8_t{0});
    dispatch::parallelForRows(lookupTableSize, 16, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < lookupTableSize; ++x)
                std::memcpy(texels + (static_cast<std::size_t>(y) * lookupTableSize +
                                      static_cast<std::size_t>(x)) *
                                         4,
                            table.row(y) + 4 * x, 4);
    });
    constexpr std::ptrdiff_t texelBytes = 4;
    constexpr std::ptrdiff_t rowBytes = lookupTableSize * texelBytes;
    auto tileStart = [&](int index) {
        return (index / 8) * lookupTileSize * rowBytes + (index % 8) * lookupTileSize * texelBytes;
    };
    for (int value = 0; value < 256; ++value) {
        const auto i = static_cast<std::size_t>(value);
        const float texel = tileTexel(value);
        const int first = static_cast<int>(texel);
        const int second = std::min(first + 1, lookupTileSize - 1);
        const Channels weight = splat(texel - static_cast<float>(first));
        coordinates->red[i] = {first * texelBytes, second * texelBytes, weight};
        coordinates->green[i] = {first * rowBytes, second * rowBytes, weight};
        const float blueIndex = static_cast<float>(value) / fullScale * 63.0f;
        const int low = static_cast<int>(std::floor(blueIndex));
        const int high = static_cast<int>(std::ceil(blueIndex));
        coordinates->blue[i] = {tileStart(low), tileStart(high),
                                splat(blueIndex - static_cast<float>(low))};
    }
    return coordinates;
}

// A few tables' worth: a person moving between filters, or a contact sheet
// running them in turn, comes back to the same tables.
constexpr std::size_t preparedTablesBytes = 8 * texelCount * 4;

struct NoExtraKey {
    bool operator==(const NoExtraKey&) const = default;
};

} // namespace

std::shared_ptr<const LookupCoordinates> lookupCoordinates(const Framebuffer& table) {
    if (table.width() != lookupTableSize || table.height() != lookupTableSize)
        return nullptr;
    static BitmapKeyedCache<LookupCoordinates, NoExtraKey> prepared(preparedTablesBytes);
    const auto& bitmap = table.sharedBitmap();
    if (auto kept = prepared.find(bitmap, {}))
        return kept;
    auto coordinates = makeLookupCoordinates(table);
    prepared.insert(bitmap, {}, coordinates, texelCount * 4);
    return coordinates;
}

namespace {

const LookupCoordinates& coordinatesOf(const PointStage& stage) {
    return *static_cast<const LookupCoordinates*>(stage.prepared.get());
}

void lookupThroughPlainLoop(const PointStage& stage, PixelRow& row) {
    if (stage.prepared)
        lookupPlain(coordinatesOf(stage), stage, row);
    else
        lookupAnySize(stage, row);
}

template <LookupRowLoop (*available)()>
void lookupThroughWideLoop(const PointStage& stage, PixelRow& row) {
    if (!stage.prepared) {
        lookupAnySize(stage, row);
        return;
    }
    static const LookupRowLoop loop = available();
    loop(coordinatesOf(stage).texels.get(), std::get<LookupParameters>(stage.parameters).intensity,
         row);
}

std::vector<PointKernel> makeVariants() {
    std::vector<PointKernel> variants{lookupThroughPlainLoop};
    if (avx2LookupRows())
        variants.push_back(lookupThroughWideLoop<avx2LookupRows>);
    if (avx512LookupRows())
        variants.push_back(lookupThroughWideLoop<avx512LookupRows>);
    return variants;
}

const std::vector<PointKernel>& variants() {
    static const std::vector<PointKernel> all = makeVariants();
    return all;
}

} // namespace

std::vector<PointKernel> preparedLookupVariants() {
    return variants();
}

void lookup(const PointStage& stage, PixelRow& row) {
    static const PointKernel widest = variants().back();
    widest(stage, row);
}

} // namespace filters::kernels
