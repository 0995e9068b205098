// Writes the small seed corpus of the decoder fuzz target into the folder named
// on the command line: one tiny valid file per format and flavour, and broken
// variants of them. Run by hand (target make_decoder_corpus); the output is
// checked in.
#include "platform/graphics/ImageEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>
#include <webp/encode.h>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

void save(const std::filesystem::path& folder, const char* name, const Bytes& bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Bytes flip(Bytes bytes, std::size_t index) {
    bytes.at(index) ^= 0x5A;
    return bytes;
}

graphics::ImagePtr sample(graphics::AlphaInfo alpha, graphics::Orientation orientation) {
    auto bitmap = graphics::Bitmap::make(6, 5, alpha);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            const auto a = static_cast<std::uint8_t>(
                alpha == graphics::AlphaInfo::noneSkipFirst ? 255 : 40 * x + 30);
            p[0] = static_cast<std::uint8_t>(a * y / 5);
            p[1] = static_cast<std::uint8_t>(a * x / 6);
            p[2] = a / 2;
            p[3] = a;
        }
    }
    return graphics::Image::make(bitmap, 1, orientation);
}

Bytes simplePng(unsigned format, const std::vector<std::uint8_t>& pixels, const void* colormap,
                int entries) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 6;
    image.height = 5;
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(entries);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap);
    Bytes bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, colormap);
    return bytes;
}

// An 8x8 progressive CMYK JPEG: the kind that keeps coefficients for the whole
// picture while it decodes.
Bytes progressiveCmykJpeg() {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(8 * 4, 0x60);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(output, output + size);
    std::free(output);
    jpeg_destroy_compress(&info);
    return bytes;
}

std::size_t markerOffset(const Bytes& jpeg, std::uint8_t code) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    return 0;
}

Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    const std::size_t frame = std::max(markerOffset(jpeg, 0xC0), markerOffset(jpeg, 0xC2));
    jpeg.at(frame + 5) = static_cast<std::uint8_t>(height >> 8);
    jpeg.at(frame + 6) = static_cast<std::uint8_t>(height);
    jpeg.at(frame + 7) = static_cast<std::uint8_t>(width >> 8);
    jpeg.at(frame + 8) = static_cast<std::uint8_t>(width);
    return jpeg;
}

// Stuffed 0xFF bytes over the middle of the scan: never a Huffman code.
Bytes damagedScan(Bytes jpeg) {
    const std::size_t scan = markerOffset(jpeg, 0xDA);
    const std::size_t middle = scan + (jpeg.size() - scan) / 2;
    for (std::size_t i = middle; i + 1 < jpeg.size() - 2 && i < middle + 8; i += 2) {
        jpeg[i] = 0xFF;
        jpeg[i + 1] = 0x00;
    }
    return jpeg;
}

Bytes withXmpFirst(const Bytes& jpeg) {
    const std::string payload = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x/>";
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

// The PNG with its header claiming width x height, checksum mended.
Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png.at(16 + i) = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png.at(20 + i) = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 4 + 13));
    for (int i = 0; i < 4; ++i)
        png.at(29 + i) = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// The WebP with its RIFF size claiming more bytes than follow.
Bytes riffClaimingMore(Bytes webp) {
    webp.at(5) = static_cast<std::uint8_t>(webp.at(5) + 1);
    return webp;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    using graphics::AlphaInfo;
    using graphics::Orientation;

    const Bytes rgba = graphics::encodePng(*sample(AlphaInfo::premultipliedFirst, Orientation::up))
                           .value()
                           .takeBytes();
    const Bytes jpeg =
        graphics::encodeJpeg(*sample(AlphaInfo::noneSkipFirst, Orientation::right), 0.8)
            .value()
            .takeBytes();
    std::vector<std::uint8_t> grey(30), indices(30);
    for (std::size_t i = 0; i < 30; ++i) {
        grey[i] = static_cast<std::uint8_t>(i * 8);
        indices[i] = static_cast<std::uint8_t>(i % 3);
    }
    const std::uint8_t palette[] = {255, 0, 0, 255, 0, 0, 255, 128, 0, 200, 0, 255};

    std::vector<std::uint8_t> bgra(6 * 5 * 4, 0x80);
    std::uint8_t* lossless = nullptr;
    const std::size_t losslessSize = WebPEncodeLosslessBGRA(bgra.data(), 6, 5, 24, &lossless);
    const Bytes webp(lossless, lossless + losslessSize);
    WebPFree(lossless);
    std::uint8_t* lossy = nullptr;
    const std::size_t lossySize = WebPEncodeBGRA(bgra.data(), 6, 5, 24, 50, &lossy);
    const Bytes lossyWebp(lossy, lossy + lossySize);
    WebPFree(lossy);

    save(folder, "rgba.png", rgba);
    save(folder, "grey.png", simplePng(PNG_FORMAT_GRAY, grey, nullptr, 0));
    save(folder, "palette-trns.png", simplePng(PNG_FORMAT_RGBA_COLORMAP, indices, palette, 3));
    save(folder, "png-truncated", cut(rgba, rgba.size() / 2));
    save(folder, "png-bad-crc", flip(rgba, 30));
    save(folder, "exif-right.jpg", jpeg);
    save(folder, "jpeg-truncated", cut(jpeg, jpeg.size() / 2));
    save(folder, "jpeg-flipped", flip(jpeg, jpeg.size() / 3));
    save(folder, "lossless.webp", webp);
    save(folder, "lossy.webp", lossyWebp);
    save(folder, "webp-truncated", cut(lossyWebp, lossyWebp.size() / 2));
    save(folder, "jpeg-progressive-cmyk-claims-10000x10000",
         jpegClaiming(progressiveCmykJpeg(), 10000, 10000));
    save(folder, "jpeg-damaged-scan", damagedScan(jpeg));
    save(folder, "jpeg-xmp-before-exif.jpg", withXmpFirst(jpeg));
    save(folder, "png-claims-one-row-of-100000000", pngClaiming(rgba, 100'000'000, 1));
    save(folder, "webp-riff-claims-more", riffClaimingMore(webp));
    save(folder, "empty", {});
    return 0;
}
