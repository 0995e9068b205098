// Writes the small seed corpus of the decoder fuzz target into the folder named
// on the command line: one tiny valid file per format and flavour, and broken
// variants of them. Run by hand (target make_decoder_corpus); the output is
// checked in.
#include "platform/graphics/ImageEncoder.h"

#include <filesystem>
#include <fstream>
#include <png.h>
#include <vector>
#include <webp/encode.h>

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
    save(folder, "empty", {});
    return 0;
}
