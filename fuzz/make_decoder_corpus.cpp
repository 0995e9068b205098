// Writes the small seed corpus of the decoder fuzz target into the folder named
// on the command line: one tiny sound file per format and flavour, and the
// damaged files the decoder tests use (tests/support/pictures). Run by hand
// (target make_decoder_corpus); the output is checked in.
#include "tests/support/pictures/MalformedPictures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <vector>

namespace {

using graphics::testing::Bytes;

void save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    namespace pictures = graphics::testing;

    std::vector<std::uint8_t> grey(30), indices(30);
    for (std::size_t i = 0; i < 30; ++i) {
        grey[i] = static_cast<std::uint8_t>(i * 8);
        indices[i] = static_cast<std::uint8_t>(i % 3);
    }
    const std::uint8_t palette[] = {255, 0, 0, 255, 0, 0, 255, 128, 0, 200, 0, 255};

    save(folder, "rgba.png", pictures::smallPng());
    save(folder, "grey.png", pictures::writePng(6, 5, PNG_FORMAT_GRAY, grey.data()));
    save(folder, "palette-trns.png",
         pictures::writePng(6, 5, PNG_FORMAT_RGBA_COLORMAP, indices.data(), palette, 3));
    save(folder, "exif-right.jpg", pictures::smallJpeg());
    save(folder, "lossless.webp", pictures::smallLosslessWebp());
    save(folder, "lossy.webp", pictures::smallLossyWebp());
    for (const auto& damaged : pictures::malformedPictures())
        save(folder, damaged.name, damaged.bytes);
    return 0;
}
