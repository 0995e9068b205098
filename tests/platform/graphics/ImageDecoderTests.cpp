/*
 * Checks that decodeImage turns JPEG, PNG and lossless WebP bytes into premultiplied bitmaps
 * holding the stored pixels. It also checks that each kind of damaged or oversized input gets an
 * error of the matching kind, with a message. Fixtures are written in memory from per-pixel colour
 * functions, and the same functions give the expected colour of each pixel within a per-format
 * tolerance. The JPEG tests also cover EXIF orientation, reduced decoding in eighths, and the
 * point size set by scale. The pixel limit is tested both per call and process wide.
 */
#include "platform/graphics/ImageDecoder.h"
#include "tests/support/pictures/MalformedPictures.h"

#include <gtest/gtest.h>
#include <png.h>

namespace graphics {
namespace {

using testing::Bytes;
using testing::Rgba;

// Distinct colours per pixel so any swap or shift shows.
Rgba gradient(int x, int y) {
    return {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 200, 255};
}

foundation::Result<ImagePtr> decode(const Bytes& bytes, DecodeOptions options = {}) {
    return decodeImage(std::span<const std::uint8_t>(bytes), options);
}

// One row of the format table. write makes the encoded 4 x 3 fixture and expected gives its colour
// per pixel. tolerance is the allowance handed to testing::near: 8 for lossy JPEG, 0 for grey and
// 16-bit PNG. opaque is what the bitmap must report.
struct FormatCase {
    const char* name;
    std::function<Bytes()> write;
    std::function<Rgba(int, int)> expected;
    int tolerance;
    bool opaque;
};

class DecodeFormats : public ::testing::TestWithParam<FormatCase> {};

// Every format must decode to a 4 x 3 bitmap at scale 1, upright, and match expected at all 12
// pixels.
TEST_P(DecodeFormats, DeliversStoredPixelsAtScaleOne) {
    const FormatCase& c = GetParam();
    const auto result = decode(c.write());
    ASSERT_TRUE(result) << result.error().message;
    const ImagePtr& image = result.value();
    ASSERT_EQ(image->bitmap()->width(), 4);
    ASSERT_EQ(image->bitmap()->height(), 3);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->orientation(), Orientation::up);
    EXPECT_EQ(image->bitmap()->isOpaque(), c.opaque);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba got = testing::pixelAt(*image->bitmap(), x, y);
            // A clear pixel keeps no colour once premultiplied.
            const Rgba expected = c.expected(x, y).a == 0 ? Rgba{0, 0, 0, 0} : c.expected(x, y);
            EXPECT_TRUE(testing::near(got, expected, c.tolerance))
                << "at " << x << "," << y << " got " << testing::describe(got) << " expected "
                << testing::describe(expected);
        }
    }
}

// JPEG keeps colour at half resolution: a fixture with sharp colour edges would
// measure the encoder, not the decoder.
Rgba gentle(int x, int y) {
    // Across 4 x 3, red changes by only 6 and green by only 5 per pixel.
    return {static_cast<std::uint8_t>(100 + 6 * x), static_cast<std::uint8_t>(80 + 5 * y), 150,
            255};
}

// Column 0 is fully clear, so premultiplied it must read as all zeros. Elsewhere, alpha runs from
// 60 up to 60·3 + 20·2 = 220.
Rgba translucent(int x, int y) {
    return {static_cast<std::uint8_t>(60 * x), 100, static_cast<std::uint8_t>(90 * y),
            static_cast<std::uint8_t>(x == 0 ? 0 : 60 * x + 20 * y)};
}

// Lays out the colour function row by row as four bytes per pixel, 48 bytes for 4 x 3, the order
// PNG_FORMAT_RGBA reads.
std::vector<std::uint8_t> rgbaPixels(const std::function<Rgba(int, int)>& color) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba c = color(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return pixels;
}

Rgba greyLevel(int x, int y) {
    // The highest level is 20·3 + 70·2 = 200, which still fits in a byte.
    const auto level = static_cast<std::uint8_t>(20 * x + 70 * y);
    return {level, level, level, 255};
}

Bytes greyPng() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.push_back(greyLevel(x, y).r);
    return testing::writePng(4, 3, PNG_FORMAT_GRAY, pixels.data());
}

Rgba greyWithAlpha(int x, int y) {
    const auto level = greyLevel(x, y).r;
    // Alpha falls by 50 per column, from 255 at x 0 to 105 at x 3.
    return {level, level, level, static_cast<std::uint8_t>(255 - 50 * x)};
}

// Two bytes per pixel, grey then alpha, as PNG_FORMAT_GA lays them out.
Bytes greyAlphaPng() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), {greyWithAlpha(x, y).r, greyWithAlpha(x, y).a});
    return testing::writePng(4, 3, PNG_FORMAT_GA, pixels.data());
}

// Three palette entries, one of them half transparent (a tRNS chunk).
const Rgba paletteColors[3] = {{255, 0, 0, 255}, {0, 0, 255, 128}, {10, 200, 30, 255}};
Rgba paletteIndexed(int x, int y) {
    // Index (x + y) mod 3 cycles through the three entries along a row and shifts by one each row,
    // so every entry appears.
    return paletteColors[(x + y) % 3];
}

Bytes palettePng() {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            indices.push_back(static_cast<std::uint8_t>((x + y) % 3));
    std::vector<std::uint8_t> colormap;
    for (const Rgba& c : paletteColors)
        colormap.insert(colormap.end(), {c.r, c.g, c.b, c.a});
    // Each palette entry is four bytes, r g b a, and the last argument is the entry count, 3.
    return testing::writePng(4, 3, PNG_FORMAT_RGBA_COLORMAP, indices.data(), colormap.data(), 3);
}

// 16 bits per channel, linear, opaque: the decoder scales each channel to 8 bits.
Rgba sixteenBitLevels(int x, int y) {
    // Red takes the levels 0, 80, 160 and 240, and green takes 0, 120 and 240.
    return {static_cast<std::uint8_t>(80 * x), static_cast<std::uint8_t>(120 * y), 255, 255};
}

Bytes sixteenBitPng() {
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba c = sixteenBitLevels(x, y);
            // v × 257 puts v in both bytes, so dropping the low byte or dividing by 257 both give
            // v back. That is why this case allows tolerance 0.
            pixels.insert(pixels.end(), {static_cast<std::uint16_t>(c.r * 257),
                                         static_cast<std::uint16_t>(c.g * 257),
                                         static_cast<std::uint16_t>(c.b * 257)});
        }
    }
    return testing::writePng(4, 3, PNG_FORMAT_LINEAR_RGB, pixels.data());
}

// Each case's name becomes the test's suffix, so a failure reads, for example, as
// Table/DecodeFormats.DeliversStoredPixelsAtScaleOne/pngPalette.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeFormats,
    ::testing::Values(
        FormatCase{"jpeg", [] { return testing::writeJpeg(4, 3, gentle); }, gentle, 8, true},
        FormatCase{
            "pngRgba",
            [] { return testing::writePng(4, 3, PNG_FORMAT_RGBA, rgbaPixels(translucent).data()); },
            translucent, 2, false},
        FormatCase{"pngGrey", greyPng, greyLevel, 0, true},
        FormatCase{"pngGreyAlpha", greyAlphaPng, greyWithAlpha, 2, false},
        FormatCase{"pngPalette", palettePng, paletteIndexed, 2, false},
        FormatCase{"png16Bit", sixteenBitPng, sixteenBitLevels, 0, true},
        FormatCase{"webpLossless", [] { return testing::writeLosslessWebp(4, 3, translucent); },
                   translucent, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeJpeg, CmykIsTurnedIntoRgb) {
    const std::uint8_t cyan[4] = {255, 0, 0, 0};
    const auto result = decode(testing::writeCmykJpeg(8, 8, cyan));
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_TRUE(
        testing::near(testing::pixelAt(*result.value()->bitmap(), 3, 3), {0, 255, 255, 255}, 3));
}

// expected is indexed by the EXIF value, so entry 0 goes unused by this loop. Each value is
// written in both little-endian (II) and big-endian (MM) order. The bitmap keeps its stored 4 x 2
// shape even for the turned values 5 to 8.
TEST(DecodeJpeg, ReadsEveryExifOrientationIntoTheFlagAndKeepsPixelsAsStored) {
    const Orientation expected[9] = {Orientation::up,           Orientation::up,
                                     Orientation::upMirrored,   Orientation::down,
                                     Orientation::downMirrored, Orientation::leftMirrored,
                                     Orientation::right,        Orientation::rightMirrored,
                                     Orientation::left};
    const Bytes plain = testing::writeJpeg(4, 2, gradient);
    for (int value = 1; value <= 8; ++value) {
        for (bool bigEndian : {false, true}) {
            const auto result = decode(testing::withExifOrientation(plain, value, bigEndian));
            ASSERT_TRUE(result) << result.error().message;
            EXPECT_EQ(result.value()->orientation(), expected[value])
                << "EXIF " << value << (bigEndian ? " MM" : " II");
            EXPECT_EQ(result.value()->bitmap()->width(), 4);
            EXPECT_EQ(result.value()->bitmap()->height(), 2);
        }
    }
}

// Value 6 maps to right in the table above. The reader must look past a first block that is not
// EXIF to find it.
TEST(DecodeJpeg, FindsTheExifBlockBehindAnXmpBlock) {
    const Bytes plain = testing::writeJpeg(4, 2, gradient);
    const auto result =
        decode(testing::withXmpBlock(testing::withExifOrientation(plain, 6, false)));
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result.value()->orientation(), Orientation::right);
}

// At 8 bytes of coefficients a pixel, 64 x 48 needs 8 × 3072 = 24576 bytes, which stays within the
// limit the 10000-squared case exceeds.
TEST(DecodeJpeg, ProgressiveCmykWithinTheMemoryLimitDecodes) {
    const std::uint8_t cyan[4] = {255, 0, 0, 0};
    const auto result = decode(testing::writeCmykJpeg(64, 48, cyan, true));
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_TRUE(
        testing::near(testing::pixelAt(*result.value()->bitmap(), 30, 20), {0, 255, 255, 255}, 3));
}

TEST(DecodeJpeg, OrientationValuesOutsideTheRangeMeanUp) {
    const Bytes plain = testing::writeJpeg(4, 2, gradient);
    // 0 and 9 lie just outside 1 to 8, and 0xFFFF is the largest 16-bit value.
    for (int value : {0, 9, 0xFFFF}) {
        const auto result = decode(testing::withExifOrientation(plain, value, false));
        ASSERT_TRUE(result);
        EXPECT_EQ(result.value()->orientation(), Orientation::up) << value;
    }
}

// 64 x 48 is reduced by n/8, using the smallest n that covers both wanted sides. 8 x 6 needs 1/8.
// 9 wide needs 2/8, giving 16 x 12. 40 wide needs 5/8, giving 40 x 30. 64 x 48 and anything larger
// stay at full size.
TEST(DecodeJpeg, ReducesByTheSmallestEighthsThatCoverTheWantedSize) {
    const Bytes photo = testing::writeJpeg(64, 48, gradient);
    struct Case {
        Size wanted;
        int width, height;
    };
    for (const Case& c : {Case{{8, 6}, 8, 6}, Case{{9, 6}, 16, 12}, Case{{40, 1}, 40, 30},
                          Case{{64, 48}, 64, 48}, Case{{1000, 1000}, 64, 48}}) {
        const auto result = decode(photo, {.minimumPixelSize = c.wanted});
        ASSERT_TRUE(result);
        EXPECT_EQ(result.value()->bitmap()->width(), c.width) << c.wanted.width;
        EXPECT_EQ(result.value()->bitmap()->height(), c.height) << c.wanted.width;
    }
}

TEST(DecodeJpeg, WantedSizeIsUprightForTurnedPhotos) {
    // Stored 64x48, upright 48x64: wanting 6x8 upright allows 1/8.
    const Bytes turned =
        testing::withExifOrientation(testing::writeJpeg(64, 48, gradient), 6, false);
    const auto result = decode(turned, {.minimumPixelSize = Size{6, 8}});
    ASSERT_TRUE(result);
    // The bitmap keeps its stored shape, 8 x 6, while pixelSize reports the upright 6 x 8.
    EXPECT_EQ(result.value()->bitmap()->width(), 8);
    EXPECT_EQ(result.value()->pixelSize(), (Size{6, 8}));
}

TEST(DecodeOptions, ScaleSetsThePointSize) {
    const auto result = decode(testing::writeJpeg(64, 48, gradient), {.scale = 2});
    ASSERT_TRUE(result);
    // With scale 2, the 64 x 48 pixels give a size of 32 x 24 points.
    EXPECT_EQ(result.value()->size(), (Size{32, 24}));
}

using testing::jpegMarkerOffset;
using testing::truncatedHalf;
using testing::withByte;

Bytes jpegClaiming(std::uint16_t width, std::uint16_t height) {
    // Starts from a real 16 x 16 JPEG and makes its frame claim another size, so what the scans
    // hold no longer matches the frame.
    return testing::jpegClaiming(testing::writeJpeg(16, 16, gradient), width, height);
}

Bytes jpegWithDamagedScan() {
    return testing::withDamagedScan(testing::writeJpeg(64, 64, gradient));
}

// limit, when set, is passed as the call's pixelLimit; otherwise the process-wide limit applies.
struct BadCase {
    const char* name;
    std::function<Bytes()> bytes;
    foundation::ErrorKind kind;
    std::optional<std::uint64_t> limit = std::nullopt;
};

class DecodeBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(DecodeBadInput, AnswersAnErrorOfTheRightKind) {
    const BadCase& c = GetParam();
    const auto result = decode(c.bytes(), {.pixelLimit = c.limit});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, c.kind) << result.error().message;
    EXPECT_FALSE(result.error().message.empty());
}

Bytes rgbaPng() {
    return testing::writePng(4, 3, PNG_FORMAT_RGBA, rgbaPixels(translucent).data());
}
Bytes jpeg() {
    return testing::writeJpeg(32, 32, gradient);
}
Bytes webp() {
    return testing::writeLosslessWebp(32, 32, translucent);
}

// Byte 29 of the PNG is the first byte of the IHDR checksum, after 8 signature bytes and 4 of
// length, 4 of type and 13 of header data. The per-call limit of 11 lies one under the 12 pixels
// of the 4 x 3 PNG, and 1000 lies under the 1024 pixels of the 32 x 32 WebP.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeBadInput,
    ::testing::Values(
        BadCase{"zeroBytes", [] { return Bytes{}; }, foundation::ErrorKind::empty},
        BadCase{"text",
                [] {
                    // These five ASCII bytes match no known signature, so the answer is
                    // unsupported rather than corrupt.
                    return Bytes{'h', 'e', 'l', 'l', 'o'};
                },
                foundation::ErrorKind::unsupported},
        BadCase{"jpegTruncated", [] { return truncatedHalf(jpeg()); },
                foundation::ErrorKind::truncated},
        BadCase{"jpegOnlySoi",
                [] {
                    // A start-of-image marker followed by the first byte of another marker and
                    // nothing more. The signature is recognised, so running out of bytes counts as
                    // truncated.
                    return Bytes{0xFF, 0xD8, 0xFF};
                },
                foundation::ErrorKind::truncated},
        BadCase{"jpegBadFrameLength",
                [] { return withByte(jpeg(), jpegMarkerOffset(jpeg(), 0xC0) + 3, 2); },
                foundation::ErrorKind::corrupt},
        BadCase{"jpegClaimsTooMuch", [] { return jpegClaiming(60000, 60000); },
                foundation::ErrorKind::tooLarge},
        BadCase{"jpegWithDamagedScan", jpegWithDamagedScan, foundation::ErrorKind::corrupt},
        // The scans hold 16x16 pixels; libjpeg would fill the rest grey.
        BadCase{"jpegScansHoldLessThanTheFrame", [] { return jpegClaiming(64, 64); },
                foundation::ErrorKind::corrupt},
        BadCase{"progressiveJpegScansHoldLessThanTheFrame",
                [] {
                    // An 8 x 8 progressive picture made to claim 64 x 64, so its scans cover only
                    // part of the frame.
                    const std::uint8_t cyan[4] = {255, 0, 0, 0};
                    return testing::jpegClaiming(testing::writeCmykJpeg(8, 8, cyan, true), 64, 64);
                },
                foundation::ErrorKind::corrupt},
        // Within the pixel limit, but a progressive CMYK picture keeps
        // 8 bytes of coefficients per pixel for the whole image.
        BadCase{"progressiveCmykJpegClaims10000Squared",
                [] {
                    // 10000 × 10000 pixels at 8 bytes each comes to 800 million bytes of
                    // coefficients.
                    const std::uint8_t cyan[4] = {255, 0, 0, 0};
                    return testing::jpegClaiming(testing::writeCmykJpeg(8, 8, cyan, true), 10000,
                                                 10000);
                },
                foundation::ErrorKind::tooLarge},
        BadCase{"pngTruncated", [] { return truncatedHalf(rgbaPng()); },
                foundation::ErrorKind::truncated},
        BadCase{"pngBadChecksum", [] { return withByte(rgbaPng(), 29, 0); },
                foundation::ErrorKind::corrupt},
        BadCase{"pngHeaderClaims100000Squared",
                [] { return testing::pngHeaderClaiming(100000, 100000); },
                foundation::ErrorKind::tooLarge},
        // Within the pixel limit, but libpng's row buffers alone would
        // take gigabytes.
        BadCase{"pngHeaderClaimsOneRowOf100Million",
                [] { return testing::pngHeaderClaiming(100'000'000, 1); },
                foundation::ErrorKind::tooLarge},
        BadCase{"pngOverPerCallLimit", rgbaPng, foundation::ErrorKind::tooLarge, 11},
        BadCase{"pngZeroWidth", [] { return testing::pngHeaderClaiming(0, 10); },
                foundation::ErrorKind::corrupt},
        BadCase{"webpTruncated", [] { return truncatedHalf(webp()); },
                foundation::ErrorKind::truncated},
        BadCase{"webpRiffSizeClaimsMoreThanFollows",
                [] { return testing::riffClaimingMore(webp()); }, foundation::ErrorKind::truncated},
        BadCase{"webpBadSignature", [] { return withByte(webp(), 20, 0); },
                foundation::ErrorKind::corrupt},
        BadCase{"webpOverPerCallLimit", webp, foundation::ErrorKind::tooLarge, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodePixelLimit, ProcessWideLimitAppliesUnlessTheCallOverridesIt) {
    const Bytes png = rgbaPng(); // 12 pixels
    // The process-wide limit is restored before any assertion runs, so a failing ASSERT cannot
    // leave 11 in force for later tests.
    setDecodePixelLimit(11);
    const auto refused = decode(png);
    // The per-call 12 takes precedence over the process-wide 11, so all 12 pixels decode.
    const auto allowed = decode(png, {.pixelLimit = 12});
    setDecodePixelLimit(defaultDecodePixelLimit);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, foundation::ErrorKind::tooLarge);
    EXPECT_TRUE(allowed);
}

TEST(DecodeFile, ReadsFromAPathAndReportsMissingFiles) {
    // A path that cannot be read gives an io error rather than a decode error kind.
    const auto missing = decodeImageFile("/nonexistent/photo.jpg");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, foundation::ErrorKind::io);
}

TEST(JpegScaleNumerator, PicksTheSmallestCoveringEighth) {
    // 4000/8 = 500 and 3000/8 = 375 exactly cover 500 x 375, giving 1. A width of 501 needs 2/8,
    // which is 1000. A width of 3501 needs 8/8, since 7/8 reaches only 3500.
    EXPECT_EQ(jpegScaleNumerator({4000, 3000}, {500, 375}), 1);
    EXPECT_EQ(jpegScaleNumerator({4000, 3000}, {501, 375}), 2);
    EXPECT_EQ(jpegScaleNumerator({4000, 3000}, {3501, 10}), 8);
    EXPECT_EQ(jpegScaleNumerator({4001, 3000}, {501, 375}), 1); // 4001/8 rounds up to 501
}

} // namespace
} // namespace graphics
