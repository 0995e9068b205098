/*
 * Tests encodePng and encodeJpeg by encoding bitmaps built with testing::makeBitmap, decoding the
 * result with decodeImage and comparing it with the source. The PNG tests demand byte-identical
 * premultiplied pixels, and the banded case also checks the stream on its own: idatStream joins
 * the IDAT chunk data and zlib's uncompress must inflate it to exactly one filter byte plus one
 * row per line. The JPEG tests bound the channel error at best quality, compare file sizes across
 * qualities and check that the orientation survives. Encoding an image that has no bitmap must
 * fail with invalidInput.
 */
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "tests/support/pictures/TestPictures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace graphics {
namespace {

using testing::Rgba;

// Every alpha level with colours that premultiplication would round differently.
Rgba translucentRamp(int x, int y) {
    // In the 256-wide test x runs 0 to 255, so alpha takes every level once per row. The casts
    // wrap modulo 256: x = 40 gives blue 280 → 24, and y = 3 gives green 54.
    return {static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>(17 * y + 3),
            static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(x)};
}

TEST(EncodePng, RoundTripKeepsEveryPremultipliedPixelIncludingAlpha) {
    // A width of exactly 256 is what makes the ramp reach every alpha level from 0 to 255.
    const auto bitmap = testing::makeBitmap(256, 4, translucentRamp);
    const auto encoded = encodePng(*Image::make(bitmap));
    ASSERT_TRUE(encoded) << encoded.error().message;
    const auto decoded = decodeImage(encoded.value());
    ASSERT_TRUE(decoded) << decoded.error().message;
    const Bitmap& back = *decoded.value()->bitmap();
    ASSERT_EQ(back.width(), 256);
    ASSERT_EQ(back.height(), 4);
    EXPECT_FALSE(back.isOpaque());
    // Comparing byteCount bytes assumes the decoded bitmap has the source's row layout, so a
    // single changed premultiplied byte fails the test.
    EXPECT_EQ(0, std::memcmp(back.pixels(), bitmap->pixels(), bitmap->byteCount()));
}

TEST(EncodePng, OpaqueBitmapsStayOpaque) {
    const auto bitmap = testing::makeBitmap(
        5, 5,
        [](int x, int y) {
            return Rgba{static_cast<std::uint8_t>(x * 50), 9, static_cast<std::uint8_t>(y), 255};
        },
        AlphaInfo::noneSkipFirst);
    const auto decoded = decodeImage(encodePng(*Image::make(bitmap)).value());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded.value()->bitmap()->isOpaque());
    EXPECT_EQ(
        0, std::memcmp(decoded.value()->bitmap()->pixels(), bitmap->pixels(), bitmap->byteCount()));
}

// The zlib stream a PNG file's IDAT chunks hold, joined.
std::vector<std::uint8_t> idatStream(const foundation::Data& png) {
    // A PNG file is an 8-byte signature followed by chunks. Each chunk holds a 4-byte big-endian
    // length, a 4-byte type, the data and a 4-byte CRC, so a chunk takes length + 12 bytes.
    const auto* bytes = png.bytes().data();
    std::vector<std::uint8_t> stream;
    // The loop stops once fewer than 12 bytes remain, the size of a chunk with no data.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = (std::size_t{bytes[at]} << 24) |
                                   (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0)
            stream.insert(stream.end(), bytes + at + 8, bytes + at + 8 + length);
        // Example: a length field of 00 00 10 00 (4096) moves the offset on by 4108 bytes.
        at += length + 12;
    }
    return stream;
}

// Large pictures are compressed in bands on several threads and joined into
// one stream: libpng must read back every pixel, and zlib must accept the
// joined stream's checksum.
TEST(EncodePng, LargePicturesCompressedInBandsDecodeToEveryPixel) {
    struct Case {
        std::string name;
        int width;
        int height;
        AlphaInfo alpha;
        PngCompression compression;
    };
    const std::vector<Case> cases = {
        {"translucent, balanced", 1200, 900, AlphaInfo::premultipliedFirst,
         PngCompression::balanced},
        {"translucent, fast", 1200, 900, AlphaInfo::premultipliedFirst, PngCompression::fast},
        {"opaque, balanced", 1024, 1031, AlphaInfo::noneSkipFirst, PngCompression::balanced},
        {"opaque, fast", 1024, 1031, AlphaInfo::noneSkipFirst, PngCompression::fast},
        {"small opaque, fast (one thread)", 40, 30, AlphaInfo::noneSkipFirst, PngCompression::fast},
    };
    for (const auto& c : cases) {
        const auto bitmap = testing::makeBitmap(
            c.width, c.height,
            [&](int x, int y) {
                Rgba p = translucentRamp(x % 256, y % 64);
                // Photograph-like detail beside the ramp, so every filter gets chosen.
                p.g = static_cast<std::uint8_t>((x * y / 7 + (x ^ y)) % 256);
                // The opaque format carries no alpha, so alpha is forced to 255; otherwise the
                // round trip could not match.
                if (c.alpha == AlphaInfo::noneSkipFirst)
                    p.a = 255;
                return p;
            },
            c.alpha);
        const auto encoded = encodePng(*Image::make(bitmap), c.compression);
        ASSERT_TRUE(encoded) << c.name << ": " << encoded.error().message;

        const auto stream = idatStream(encoded.value());
        const std::size_t rowBytes =
            static_cast<std::size_t>(c.width) * (c.alpha == AlphaInfo::noneSkipFirst ? 3 : 4);
        std::vector<std::uint8_t> inflated(static_cast<std::size_t>(c.height) * (rowBytes + 1));
        uLongf inflatedSize = static_cast<uLongf>(inflated.size());
        // uncompress verifies the zlib checksum over the whole joined stream, so bands compressed
        // separately must still join into one valid stream.
        EXPECT_EQ(uncompress(inflated.data(), &inflatedSize, stream.data(),
                             static_cast<uLong>(stream.size())),
                  Z_OK)
            << c.name;
        // The buffer is sized exactly, so Z_OK together with this size means no row is missing and
        // none is extra.
        EXPECT_EQ(inflatedSize, inflated.size()) << c.name;

        const auto decoded = decodeImage(encoded.value());
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.error().message;
        const Bitmap& back = *decoded.value()->bitmap();
        ASSERT_EQ(back.width(), c.width) << c.name;
        ASSERT_EQ(back.height(), c.height) << c.name;
        EXPECT_EQ(back.isOpaque(), bitmap->isOpaque()) << c.name;
        EXPECT_EQ(0, std::memcmp(back.pixels(), bitmap->pixels(), bitmap->byteCount())) << c.name;
    }
}

TEST(EncodeJpeg, BestQualityRoundTripStaysClose) {
    const auto bitmap = testing::makeBitmap(
        32, 32,
        [](int x, int y) {
            return Rgba{static_cast<std::uint8_t>(8 * x), static_cast<std::uint8_t>(8 * y),
                        static_cast<std::uint8_t>(4 * (x + y)), 255};
        },
        AlphaInfo::noneSkipFirst);
    const auto encoded = encodeJpeg(*Image::make(bitmap), 1.0);
    ASSERT_TRUE(encoded);
    const auto decoded = decodeImage(encoded.value());
    ASSERT_TRUE(decoded);
    int worst = 0;
    // Only channels 0 to 2 of each 4-byte pixel are compared; the fourth byte is skipped because
    // it is not a colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(decoded.value()->bitmap()->row(y)[4 * x + c] -
                                                 bitmap->row(y)[4 * x + c]));
    EXPECT_LE(worst, 3);
}

TEST(EncodeJpeg, LowerQualityMakesSmallerFiles) {
    const auto bitmap = testing::makeBitmap(64, 64, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x ^ y), 90, 255};
    });
    const auto image = Image::make(bitmap);
    // The same picture at quality 0.2 must encode to fewer bytes than at 1.0.
    EXPECT_LT(encodeJpeg(*image, 0.2).value().size(), encodeJpeg(*image, 1.0).value().size());
    EXPECT_TRUE(encodeJpeg(*image, -3)); // clamped, not refused
}

TEST(EncodeJpeg, RecordsTheOrientationAndWritesPixelsAsStored) {
    const auto bitmap = testing::makeBitmap(
        16, 8,
        [](int, int) {
            return Rgba{200, 10, 10, 255};
        },
        AlphaInfo::noneSkipFirst);
    const auto decoded =
        decodeImage(encodeJpeg(*Image::make(bitmap, 1, Orientation::right), 0.9).value());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value()->orientation(), Orientation::right);
    EXPECT_EQ(decoded.value()->bitmap()->width(), 16);
    EXPECT_EQ(decoded.value()->bitmap()->height(), 8);
}

TEST(Encode, ImagesWithoutPixelsAreRefused) {
    // The image has a 10 x 10 size but no bitmap, so there are no pixels to encode.
    const auto empty = Image::withoutBitmap({10, 10});
    EXPECT_EQ(encodePng(*empty).error().kind, foundation::ErrorKind::invalidInput);
    EXPECT_EQ(encodeJpeg(*empty, 1).error().kind, foundation::ErrorKind::invalidInput);
}

} // namespace
} // namespace graphics
