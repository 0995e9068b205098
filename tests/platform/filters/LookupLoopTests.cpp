// A prepared lookup table is sampled by a plain loop on any processor and by
// wide vector loops where the processor has them. A picture must not change
// with the machine it is filtered on, so every loop this processor runs must
// give the plain loop's values exactly, not merely within a rounding step: at
// every red value, tile edges along green and blue, row tails shorter than a
// vector, and channels that are not whole numbers (translucent pixels divided
// by their alpha).
#include "platform/filters/Framebuffer.h"
#include "platform/filters/LookupKernel.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Unrelated values in every texel, so reading a wrong texel or channel shows.
std::shared_ptr<filters::Framebuffer> scrambledTable() {
    auto table = filters::Framebuffer::make(512, 512);
    std::uint32_t bits = 2463534242u;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            bits ^= bits << 13;
            bits ^= bits >> 17;
            bits ^= bits << 5;
            std::memcpy(table->mutableRow(y) + 4 * x, &bits, 4);
        }
    return table;
}

// Rows of one green and blue value: red runs through every value, then a
// tail that no vector width divides.
constexpr int rowWidth = 256 + 13;

struct Channels {
    std::vector<float> red, green, blue, alpha;
    explicit Channels(int width)
        : red(static_cast<std::size_t>(width)), green(red.size()), blue(red.size()),
          alpha(red.size(), 255.0f) {}
    filters::PixelRow row() {
        const int width = static_cast<int>(red.size());
        return {red.data(), green.data(), blue.data(), alpha.data(), width, 0, 1, true, 0, width};
    }
};

// Channel values as stages leave them (whole numbers), or as a translucent
// pixel's colour divided by its alpha leaves them (fractions, at most a hair
// above 255).
Channels inputRow(int green, int blue, bool fractional) {
    Channels channels(rowWidth);
    for (int x = 0; x < rowWidth; ++x) {
        const auto i = static_cast<std::size_t>(x);
        channels.red[i] = static_cast<float>(x % 256);
        channels.green[i] = static_cast<float>(green);
        channels.blue[i] = static_cast<float>(blue);
        if (fractional) {
            channels.red[i] = x % 256 == 255 ? 255.00002f : channels.red[i] + 0.75f * (x % 3 != 0);
            channels.green[i] = green == 255 ? 255.00002f : channels.green[i] + 0.5f;
            channels.blue[i] = blue == 255 ? 255.00002f : channels.blue[i] + 0.25f;
        }
    }
    return channels;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(LookupLoops, EveryLoopGivesThePlainLoopsValuesBitForBit) {
    const auto table = scrambledTable();
    const auto coordinates = filters::kernels::lookupCoordinates(*table);
    ASSERT_TRUE(coordinates);
    const auto loops = filters::kernels::preparedLookupVariants();
    ASSERT_FALSE(loops.empty());
    // Greens around the tile's last rows, where a wide loop's second row lies
    // past the tile; every blue, so every pair of tiles and the last one.
    std::vector<int> greens;
    for (int green = 0; green < 256; green += 17)
        greens.push_back(green);
    greens.insert(greens.end(), {1, 250, 254, 255});
    for (std::size_t loop = 1; loop < loops.size(); ++loop)
        for (const float intensity : {1.0f, 0.4f})
            for (const bool fractional : {false, true})
                for (const int green : greens)
                    for (int blue = 0; blue < 256; ++blue) {
                        const filters::PointStage stage{
                            loops[0], filters::kernels::LookupParameters{intensity}, table,
                            coordinates};
                        Channels plain = inputRow(green, blue, fractional);
                        Channels wide = plain;
                        filters::PixelRow plainRow = plain.row();
                        filters::PixelRow wideRow = wide.row();
                        loops[0](stage, plainRow);
                        loops[loop](stage, wideRow);
                        ASSERT_TRUE(sameBits(wide.red, plain.red) &&
                                    sameBits(wide.green, plain.green) &&
                                    sameBits(wide.blue, plain.blue))
                            << "loop " << loop << ", intensity " << intensity << ", green " << green
                            << ", blue " << blue << (fractional ? ", fractional channels" : "");
                    }
}

} // namespace
