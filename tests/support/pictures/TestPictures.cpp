/*
 * Builds test fixtures directly with libpng, libjpeg, libwebp and zlib: bitmaps with chosen
 * pixels, whole files in each format, and byte-level edits to JPEGs. Pixel callbacks supply
 * straight-alpha Rgba values. makeBitmap premultiplies them into a B, G, R, A bitmap and pixelAt
 * undoes that, while the file writers hand straight values to the libraries. The two JPEG writers
 * share one compress routine that asks a callback for each scanline in turn.
 */
#include "tests/support/pictures/TestPictures.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <webp/encode.h>
#include <zlib.h>

namespace graphics::testing {

std::string describe(const Rgba& c) {
    char text[40];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
    return text;
}

Rgba pixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.row(y) + 4 * x;
    // Bytes are B, G, R, A with premultiplied colour. A zero alpha leaves no colour to recover, so
    // all zeros come back.
    const int a = p[3];
    if (a == 0)
        return {0, 0, 0, 0};
    const auto straight = [a](int v) {
        // Divides by alpha with rounding: at a = 128 a stored 100 gives (25500 + 64) / 128 = 199.
        return static_cast<std::uint8_t>((v * 255 + a / 2) / a);
    };
    return {straight(p[2]), straight(p[1]), straight(p[0]), static_cast<std::uint8_t>(a)};
}

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    const auto close = [tolerance](int u, int v) {
        return std::abs(u - v) <= tolerance;
    };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

std::shared_ptr<Bitmap>
makeBitmap(int width, int height, const std::function<Rgba(int x, int y)>& color, AlphaInfo alpha) {
    auto bitmap = Bitmap::make(width, height, alpha);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = color(x, y);
            // Premultiplies with rounding: r = 200 at a = 128 is stored as (25600 + 127) / 255 =
            // 100, which pixelAt reads back as 199. Round trips therefore need near rather than
            // equality. The bytes are premultiplied whatever alpha is passed.
            const auto mul = [&c](int v) {
                return static_cast<std::uint8_t>((v * c.a + 127) / 255);
            };
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            p[0] = mul(c.b);
            p[1] = mul(c.g);
            p[2] = mul(c.r);
            p[3] = c.a;
        }
    }
    return bitmap;
}

Bytes writePng(int width, int height, unsigned format, const void* pixels, const void* colormap,
               int colormapEntries) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the needed size. The second writes into a
    // buffer of that size and sets size to the bytes actually written, hence the resize. A row
    // stride of 0 means rows are packed with no padding.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap))
        throw std::runtime_error(image.message);
    Bytes bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap))
        throw std::runtime_error(image.message);
    bytes.resize(size);
    return bytes;
}

namespace {

void appendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

Bytes pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendBigEndian(bytes, 13);
    // The CRC covers the chunk type and data but not the length, so it starts right after the
    // length just written.
    const std::size_t chunkStart = bytes.size();
    for (char c : std::string("IHDR"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    appendBigEndian(bytes, width);
    appendBigEndian(bytes, height);
    for (std::uint8_t field : {8, 6, 0, 0, 0}) // depth, RGBA, deflate, filter, no interlace
        bytes.push_back(field);
    appendBigEndian(bytes, static_cast<std::uint32_t>(
                               crc32(0, bytes.data() + chunkStart, bytes.size() - chunkStart)));
    return bytes;
}

namespace {

// Encodes the rows `fillRow` writes in `space` (three components, or four for
// Adobe-flagged CMYK).
Bytes compress(int width, int height, J_COLOR_SPACE space, int quality, bool progressive,
               const std::function<void(JSAMPROW, int)>& fillRow) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.image_width = static_cast<JDIMENSION>(width);
    // in_color_space and input_components must be set before jpeg_set_defaults, which picks its
    // settings from the input colour space. The CMYK output space and the Adobe marker are then
    // laid over those defaults.
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    if (space == JCS_CMYK) {
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = TRUE;
    }
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    // jpeg_mem_dest allocates the output buffer and sets size. The bytes are complete only after
    // jpeg_finish_compress, and the buffer is freed once copied.
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    jpeg_start_compress(&info, TRUE);
    // One row buffer is reused: each pass asks fillRow for the row at next_scanline, and
    // jpeg_write_scanlines then advances it by one.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(info.image_width) *
                                  static_cast<std::size_t>(info.input_components));
    while (info.next_scanline < info.image_height) {
        fillRow(row.data(), static_cast<int>(info.next_scanline));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(output, output + size);
    std::free(output);
    jpeg_destroy_compress(&info);
    return bytes;
}

} // namespace

Bytes writeJpeg(int width, int height, const std::function<Rgba(int x, int y)>& color) {
    return compress(width, height, JCS_RGB, 95, false, [&](JSAMPROW row, int y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = color(x, y);
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
    });
}

Bytes writeCmykJpeg(int width, int height, const std::uint8_t cmyk[4], bool progressive,
                    int quality) {
    // Each component is written as 255 minus its value, the inverted form the Adobe marker
    // announces. The row index is unused because every pixel is the same.
    return compress(width, height, JCS_CMYK, quality, progressive, [&](JSAMPROW row, int) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                row[4 * x + c] = static_cast<std::uint8_t>(255 - cmyk[c]);
    });
}

Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
    const auto put16 = [bigEndian](Bytes& out, unsigned v) {
        if (bigEndian) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
            out.push_back(static_cast<std::uint8_t>(v));
        } else {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    };
    const auto put32 = [&put16, bigEndian](Bytes& out, std::uint32_t v) {
        put16(out, bigEndian ? v >> 16 : v & 0xFFFF);
        put16(out, bigEndian ? v & 0xFFFF : v >> 16);
    };
    // A big-endian block starts with MM and a little-endian one with II. put16 and put32 lay out
    // every number in that order, put32 as two halves.
    Bytes tiff;
    for (char c : std::string(bigEndian ? "MM" : "II"))
        tiff.push_back(static_cast<std::uint8_t>(c));
    put16(tiff, 42);
    put32(tiff, 8);      // IFD0 right after the header
    put16(tiff, 1);      // one entry
    put16(tiff, 0x0112); // Orientation
    put16(tiff, 3);      // SHORT
    put32(tiff, 1);      // one value
    put16(tiff, static_cast<unsigned>(orientation));
    put16(tiff, 0); // padding of the 4-byte value field
    put32(tiff, 0); // no next IFD

    Bytes out{jpeg[0], jpeg[1]};
    // The segment length counts its own 2 bytes, the 6-byte Exif header and the TIFF block. The
    // TIFF block is 8 + 2 + 12 + 4 = 26 bytes, so the length is 34. The segment goes right after
    // the two start-of-image bytes.
    const std::size_t length = 2 + 6 + tiff.size();
    out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length)});
    out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes withXmpBlock(const Bytes& jpeg, std::string_view packet) {
    // The XMP namespace and a NUL byte precede the packet, and the length counts its own two
    // bytes. Only two bytes hold the length, so the payload must stay below 65534 bytes.
    const std::string payload =
        std::string("http://ns.adobe.com/xap/1.0/") + '\0' + std::string(packet);
    const std::size_t length = 2 + payload.size();
    Bytes out{jpeg[0],
              jpeg[1],
              0xFF,
              0xE1,
              static_cast<std::uint8_t>(length >> 8),
              static_cast<std::uint8_t>(length)};
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    // Only the first baseline (C0) or progressive (C2) frame header is changed. After FF and the
    // marker come two length bytes and one precision byte, then height and width, big-endian, at i
    // + 5 to i + 8. With neither marker present the bytes come back unchanged.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

namespace {

std::vector<std::uint8_t> bgraPixels(int width, int height,
                                     const std::function<Rgba(int x, int y)>& color) {
    // Straight, not premultiplied, B, G, R, A rows with no padding. The size is computed in size_t
    // so width * height * 4 cannot overflow int.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = color(x, y);
            std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = c.a;
        }
    }
    return bgra;
}

// Copies the encoder's buffer and releases it with libwebp's own WebPFree. A failed encode reports
// size 0, so the result is empty bytes.
Bytes takeWebp(std::uint8_t* output, std::size_t size) {
    Bytes bytes(output, output + size);
    WebPFree(output);
    return bytes;
}

} // namespace

Bytes writeLosslessWebp(int width, int height, const std::function<Rgba(int x, int y)>& color) {
    const auto bgra = bgraPixels(width, height, color);
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &output);
    return takeWebp(output, size);
}

Bytes writeLossyWebp(int width, int height, const std::function<Rgba(int x, int y)>& color,
                     float quality) {
    const auto bgra = bgraPixels(width, height, color);
    std::uint8_t* output = nullptr;
    const std::size_t size =
        WebPEncodeBGRA(bgra.data(), width, height, width * 4, quality, &output);
    return takeWebp(output, size);
}

} // namespace graphics::testing
