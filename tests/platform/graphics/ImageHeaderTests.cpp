// What a picture file is, read without decoding: the header agrees with the
// decoder, and every picture cut short anywhere is refused.
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageHeader.h"
#include "tests/support/pictures/TestPictures.h"

#include <gtest/gtest.h>
#include <png.h>

namespace graphics {
namespace {

using testing::Bytes;
using testing::Rgba;

Rgba gradient(int x, int y) {
    return {static_cast<std::uint8_t>(7 * x), static_cast<std::uint8_t>(5 * y), 200, 255};
}

// Writes straight RGBA through libpng's simplified format, with alpha fixed at 128 and colours
// taken from gradient.
Bytes rgbaPng(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = gradient(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, 128});
        }
    return testing::writePng(width, height, PNG_FORMAT_RGBA, pixels.data());
}

Bytes progressiveCmykJpeg() {
    const std::uint8_t cyan[4] = {255, 0, 0, 0};
    return testing::writeCmykJpeg(24, 16, cyan, true);
}

// uprightSize is the size after the orientation is applied. It is what the header's pixelSize must
// report, for example 30 x 40 for a 40 x 30 JPEG turned by EXIF.
struct WholeCase {
    const char* name;
    std::function<Bytes()> bytes;
    ImageFormat format;
    Size uprightSize;
    Orientation orientation;
};

class WholePicture : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholePicture, HeaderSaysWhatTheDecoderDelivers) {
    const WholeCase& c = GetParam();
    const Bytes bytes = c.bytes();
    const auto header = readImageHeader(bytes);
    ASSERT_TRUE(header) << header.error().message;
    EXPECT_EQ(header.value().format, c.format);
    EXPECT_EQ(header.value().pixelSize, c.uprightSize);
    EXPECT_EQ(header.value().orientation, c.orientation);
    // The decoder must report the same size and orientation as the header, so the two readers
    // cannot drift apart.
    const auto decoded = decodeImage(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded.value()->pixelSize(), header.value().pixelSize);
    EXPECT_EQ(decoded.value()->orientation(), header.value().orientation);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WholePicture,
    ::testing::Values(
        WholeCase{"jpeg",
                  [] { return testing::writeJpeg(40, 30, gradient); },
                  ImageFormat::jpeg,
                  {40, 30},
                  Orientation::up},
        WholeCase{"jpegTurnedByExif",
                  [] {
                      // EXIF orientation 6 is expected to come back as Orientation::right, with
                      // width and height swapped.
                      return testing::withExifOrientation(testing::writeJpeg(40, 30, gradient), 6,
                                                          false);
                  },
                  ImageFormat::jpeg,
                  {30, 40},
                  Orientation::right},
        WholeCase{
            "progressiveJpeg", progressiveCmykJpeg, ImageFormat::jpeg, {24, 16}, Orientation::up},
        WholeCase{
            "png", [] { return rgbaPng(40, 30); }, ImageFormat::png, {40, 30}, Orientation::up},
        WholeCase{"webp",
                  [] { return testing::writeLosslessWebp(40, 30, gradient); },
                  ImageFormat::webp,
                  {40, 30},
                  Orientation::up}),
    [](const auto& info) { return std::string(info.param.name); });

// Every proper beginning of a whole file, as a copy interrupted anywhere leaves it.
TEST_P(WholePicture, EveryPictureCutShortIsRefused) {
    const Bytes whole = GetParam().bytes();
    // Every length from 0 to size − 1 is tried, so cuts inside the signature, the header and the
    // picture data are all covered.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const auto header = readImageHeader(cut);
        ASSERT_FALSE(header) << "cut after " << length << " of " << whole.size() << " bytes";
        // Too short to recognise is not a picture; past the signature it is cut.
        if (length >= 16) {
            EXPECT_TRUE(header.error().kind == foundation::ErrorKind::truncated ||
                        header.error().kind == foundation::ErrorKind::corrupt)
                << "cut after " << length << ": " << header.error().message;
        }
    }
}

Bytes withByte(Bytes bytes, std::size_t index, std::uint8_t value) {
    bytes.at(index) = value;
    return bytes;
}

// The offset of the first chunk of `type` in a PNG.
std::size_t chunkOffset(const Bytes& png, const char* type) {
    // Scans byte by byte rather than chunk by chunk, comparing the 4 type bytes at i + 4. It
    // returns the offset of the chunk's length field, or 0 when the type is absent.
    for (std::size_t i = 8; i + 8 <= png.size(); ++i)
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(i) + 4))
            return i;
    return 0;
}

struct BadCase {
    const char* name;
    std::function<Bytes()> bytes;
    foundation::ErrorKind kind;
    // The optional per-call pixel limit is passed to both readImageHeader and decodeImage, so a
    // refusal can be caught by the header reader alone.
    std::optional<std::uint64_t> limit = std::nullopt;
};

class BadHeader : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadHeader, IsRefusedAsTheDecoderWouldBe) {
    const BadCase& c = GetParam();
    const Bytes bytes = c.bytes();
    const auto header = readImageHeader(bytes, c.limit);
    ASSERT_FALSE(header);
    EXPECT_EQ(header.error().kind, c.kind) << header.error().message;
    const auto decoded = decodeImage(std::span<const std::uint8_t>(bytes), {.pixelLimit = c.limit});
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, c.kind) << decoded.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadHeader,
    ::testing::Values(
        BadCase{"nothing", [] { return Bytes{}; }, foundation::ErrorKind::empty},
        BadCase{"text", [] { return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}; },
                foundation::ErrorKind::unsupported},
        BadCase{"jpegClaimsTooMuch",
                [] {
                    return testing::jpegClaiming(testing::writeJpeg(16, 16, gradient), 60000,
                                                 60000);
                },
                foundation::ErrorKind::tooLarge},
        BadCase{"pngClaimsTooMuch", [] { return testing::pngHeaderClaiming(100000, 100000); },
                foundation::ErrorKind::tooLarge},
        BadCase{"pngOverPerCallLimit", [] { return rgbaPng(4, 3); },
                foundation::ErrorKind::tooLarge, 11},
        BadCase{"webpOverPerCallLimit", [] { return testing::writeLosslessWebp(32, 32, gradient); },
                foundation::ErrorKind::tooLarge, 1000},
        // A flipped bit inside the picture data: the chunk's checksum tells.
        BadCase{"pngPictureDataFailsItsChecksum",
                [] {
                    const Bytes png = rgbaPng(40, 30);
                    // The +8 skips the length and type fields to reach the chunk data. XOR with 4
                    // flips one bit of the sixth data byte, so the stored CRC no longer matches.
                    const std::size_t data = chunkOffset(png, "IDAT") + 8;
                    return withByte(png, data + 5, static_cast<std::uint8_t>(png.at(data + 5) ^ 4));
                },
                foundation::ErrorKind::corrupt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadImageHeaderFile, ReportsAMissingFileAsTheDecoderDoes) {
    const auto missing = readImageHeaderFile("/nonexistent/photo.jpg");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, foundation::ErrorKind::io);
}

} // namespace
} // namespace graphics
