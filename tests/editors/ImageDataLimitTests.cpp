/*
 * Checks the 6 MiB size limit for image data: where isUnder6MB draws the line, the three console
 * lines printSize writes, and how shrunkUnder6MB goes from returning the input unchanged, to a
 * JPEG at full size, to ever smaller PNGs. Each call runs inside a ConsoleCapture, so the tests
 * can count the printed lines or parse them. The last test reads the byte counts back from those
 * lines and rebuilds the scale factor from shrinkStep. The noise pictures use a fixed seed, so
 * their encoded sizes are the same on every run.
 */
#include "editors/ImageDataLimit.h"
#include "platform/foundation/Console.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// One mebibyte is 1024 × 1024 bytes. The limit under test is 6 of these, which is 6,291,456 bytes.
constexpr std::size_t MiB = 1'048'576;

// Any number of copies of one filler byte. This is not a picture, so decoding it fails.
foundation::Data bytesOfSize(std::size_t count) {
    return foundation::Data(std::vector<std::uint8_t>(count, 0x5A));
}

TEST(ImageDataLimitTest, LimitIsBelowSixMebibytes) {
    const struct {
        std::size_t bytes;
        bool under;
    } cases[] = {
        {0, true}, {5 * MiB, true}, {6 * MiB - 1, true}, {6 * MiB, false}, {6 * MiB + 1, false}};
    for (const auto& c : cases) {
        foundation::ConsoleCapture console;
        EXPECT_EQ(editors::isUnder6MB(bytesOfSize(c.bytes)), c.under) << c.bytes;
        // Each check prints printSize's three lines, whatever the answer.
        EXPECT_EQ(console.lines().size(), 3u);
    }
}

TEST(ImageDataLimitTest, SizeLines) {
    foundation::ConsoleCapture console;
    editors::printSize(bytesOfSize(6 * MiB));
    // 6,291,456 bytes is 6.29 decimal megabytes, printed rounded as 6.3, and exactly 6.0 binary
    // megabytes.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Data size:  6.3 MB , Decimal",
                                                         "Data size is 6.0 MB, Binary",
                                                         "Data size is 6291456 Byte, Original"}));
}

TEST(ImageDataLimitTest, InputUnderTheLimitComesBackUnchanged) {
    const auto input = bytesOfSize(5 * MiB);
    foundation::ConsoleCapture console;
    // Under the limit the same data comes back, and only the three size lines are printed, so
    // nothing was re-encoded.
    EXPECT_EQ(editors::shrunkUnder6MB(input), input);
    EXPECT_EQ(console.lines().size(), 3u);
}

TEST(ImageDataLimitTest, UndecodableInputAtTheLimitIsTriedAndKept) {
    const auto input = bytesOfSize(6 * MiB);
    foundation::ConsoleCapture console;
    EXPECT_EQ(editors::shrunkUnder6MB(input), input);
    const auto lines = console.lines();
    // The three size lines are followed by one line saying decoding failed, and the input is
    // returned as it was.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].rfind("** image data could not be decoded", 0), 0u);
}

TEST(ImageDataLimitTest, LargerCandidatesTakeLargerSteps) {
    const struct {
        double mebibytes;
        double step;
    } cases[] = {{12.01, 0.2}, {12.0, 0.1}, {10.0, 0.1}, {9.0, 0.1}, {8.999, 0.07}, {6.0, 0.07}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(editors::shrinkStep(c.mebibytes), c.step) << c.mebibytes;
}

// Pictures whose PNG is over 6 MiB: noise does not compress. Noise in the alpha of a
// white picture vanishes from the JPEG (which has no alpha: the picture is laid on
// white first), so its JPEG is tiny; colour noise keeps the JPEG over the limit too.
foundation::Data noisePng(int side, bool alphaOnly) {
    // premultipliedFirst keeps the random alpha, while noneSkipFirst ignores the fourth byte of
    // each pixel.
    auto bitmap = graphics::Bitmap::make(side, side,
                                         alphaOnly ? graphics::AlphaInfo::premultipliedFirst
                                                   : graphics::AlphaInfo::noneSkipFirst);
    // The fixed seed 7 makes the picture, and so its PNG and JPEG sizes, the same on every run.
    std::mt19937 random(7);
    for (int y = 0; y < side; ++y) {
        auto* px = bitmap->row(y);
        for (int x = 0; x < side; ++x, px += 4) {
            const auto alpha = alphaOnly ? static_cast<std::uint8_t>(random()) : std::uint8_t{255};
            for (int channel = 0; channel < 3; ++channel)
                px[channel] = alphaOnly ? alpha : static_cast<std::uint8_t>(random());
            px[3] = alpha;
        }
    }
    auto png = graphics::encodePng(*graphics::Image::make(bitmap));
    return std::move(png).value();
}

graphics::Size pixelSize(const foundation::Data& data) {
    return graphics::decodeImage(data).value()->pixelSize();
}

TEST(ImageDataLimitTest, JpegUnderTheLimitIsAnsweredAtFullSize) {
    const auto input = noisePng(2400, true);
    // The test depends on this: the PNG must be at or over the limit, or shrunkUnder6MB would
    // simply return it.
    ASSERT_GE(input.size(), 6 * MiB);
    const auto result = editors::shrunkUnder6MB(input);
    EXPECT_LT(result.size(), 6 * MiB);
    EXPECT_EQ(graphics::detectImageFormat(result.bytes()), graphics::ImageFormat::jpeg);
    // The JPEG keeps every pixel, so the answer came before any scaling.
    EXPECT_EQ(pixelSize(result), (graphics::Size{2400, 2400}));
}

TEST(ImageDataLimitTest, OversizeJpegFallsBackToSmallerPngs) {
    constexpr int side = 1500;
    const auto input = noisePng(side, false);
    foundation::ConsoleCapture console;
    const auto result = editors::shrunkUnder6MB(input);
    EXPECT_LT(result.size(), 6 * MiB);
    EXPECT_EQ(graphics::detectImageFormat(result.bytes()), graphics::ImageFormat::png);

    // Each set of size lines ends with the byte count: the input's, the JPEG's, then
    // each PNG's. Every candidate but the last took the factor one step further down.
    std::vector<double> sizes;
    // A line such as "Data size is 6291456 Byte, Original" holds the count right after the fixed
    // prefix. Dividing it by MiB lets it be compared with 6.0.
    for (const auto& line : console.lines()) {
        if (line.ends_with(" Byte, Original"))
            sizes.push_back(std::stod(line.substr(std::string("Data size is ").size())) / MiB);
    }
    // There must be at least three counts: the input, the JPEG and one PNG.
    ASSERT_GE(sizes.size(), 3u);
    double factor = 1;
    // The loop skips the input at index 0 and the accepted last PNG. Each size in between was at
    // or over 6 and cost one step. For example, a 7.5 MiB JPEG moves the factor to 0.93 and a 6.8
    // MiB PNG moves it to 0.86; the next PNG under 6 ends the search, so the side should be
    // ceil(1500 × 0.86) = 1290.
    for (std::size_t i = 1; i + 1 < sizes.size(); ++i) {
        EXPECT_GE(sizes[i], 6.0);
        factor -= editors::shrinkStep(sizes[i]);
    }
    EXPECT_LT(sizes.back(), 6.0);
    const auto size = pixelSize(result);
    // One pixel of tolerance either way around ceil(side × factor).
    EXPECT_NEAR(size.width, std::ceil(side * factor), 1);
    EXPECT_NEAR(size.height, std::ceil(side * factor), 1);
}

} // namespace
