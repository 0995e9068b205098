// render_style_thumbnails: runs every style model of a bucket folder on a sample
// photograph and writes each result as the style's thumbnail asset, named by the
// style's raw value. With --sheet it also lays all of them out on one contact
// sheet, the photo first, for a person to look at.
//
// Usage: render_style_thumbnails --bucket <folder> --sample <photo> --out <folder>
//                                [--sheet <file.png>] [--side <pixels>]
#include "effects/NSTDemoModel.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "tools/ToolOptions.h"
#include "tools/style_models/StyleLook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The side of a thumbnail unless --side says otherwise.
constexpr int defaultSide = 240;
// Set once by run from --side before any thumbnail is made. Both runStyle and the sheet layout
// read it, so the two always agree.
int thumbnailSide = defaultSide;

using foundation::Error;
using foundation::Result;

// Loads the model again on every call, and each failed step becomes this function's error. The
// result is cropped to a square of the current side.
Result<graphics::ImagePtr> runStyle(const std::filesystem::path& file,
                                    const graphics::Image& photo) {
    const auto runner = VELMORA_TRY(stylelook::StyleRunner::load(file));
    const auto styled = VELMORA_TRY(runner.run(photo));
    return stylelook::coverCrop(*styled.styled, thumbnailSide, thumbnailSide);
}

Result<void> writePng(const graphics::Image& image, const std::filesystem::path& path) {
    auto png = graphics::encodePng(image);
    if (!png)
        return Error(path.string() + ": " + png.error().message);
    return foundation::writeAtomically(path, png.value());
}

Result<void> run(const std::map<std::string, std::string>& options) {
    // atoi gives 0 for a non-number, which clamps to 16; "5000" becomes 2048.
    if (options.contains("--side"))
        thumbnailSide = std::clamp(std::atoi(options.at("--side").c_str()), 16, 2048);
    for (const char* key : {"--bucket", "--sample", "--out"})
        if (!options.contains(key))
            return Error(std::string("missing ") + key);
    auto photo = graphics::decodeImageFile(options.at("--sample"));
    if (!photo)
        return Error(options.at("--sample") + ": " + photo.error().message);
    const std::filesystem::path out = options.at("--out");
    std::filesystem::create_directories(out);

    // The sample goes first on the sheet, cropped exactly like the thumbnails.
    std::vector<graphics::ImagePtr> sheet{
        stylelook::coverCrop(*photo.value(), thumbnailSide, thumbnailSide)};
    for (const auto style : NSTDemoModel::allCases()) {
        const auto& name = style.rawValue();
        // The model must sit at <bucket>/<rawValue>.mlmodel, and its thumbnail goes to
        // <out>/<rawValue>.png.
        auto thumbnail = runStyle(
            std::filesystem::path(options.at("--bucket")) / (name + ".mlmodel"), *photo.value());
        if (!thumbnail)
            return Error(name + ": " + thumbnail.error().message);
        // Each PNG is written before the next style runs, so a later failure leaves the earlier
        // thumbnails on disk.
        VELMORA_TRY(writePng(*thumbnail.value(), out / (name + ".png")));
        sheet.push_back(thumbnail.value());
    }
    if (!options.contains("--sheet"))
        return {};
    constexpr int columns = 7, gap = 6;
    // Ceiling division: 15 pictures need (15 + 6) / 7 = 3 rows. At the default side the sheet is 7
    // × 246 + 6 = 1728 pixels wide.
    const int rows = static_cast<int>((sheet.size() + columns - 1) / columns);
    auto canvas = graphics::BitmapContext::make(columns * (thumbnailSide + gap) + gap,
                                                rows * (thumbnailSide + gap) + gap,
                                                graphics::AlphaInfo::noneSkipFirst);
    // The white fill shows in the gaps and in the empty cells of the last row.
    canvas->context().fill(graphics::Rect::make(0, 0, canvas->width(), canvas->height()),
                           graphics::Color{1, 1, 1, 1});
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // Row-major placement: i = 8 falls in column 1 of row 1, at x = y = 6 + 246 = 252.
        const int x = gap + static_cast<int>(i % columns) * (thumbnailSide + gap);
        const int y = gap + static_cast<int>(i / columns) * (thumbnailSide + gap);
        canvas->context().drawImage(*sheet[i],
                                    graphics::Rect::make(x, y, thumbnailSide, thumbnailSide));
    }
    return writePng(*canvas->makeImage(), options.at("--sheet"));
}

} // namespace

int main(int argc, char** argv) {
    const auto options =
        ToolOptions::parse(argc, argv, {"--bucket", "--sample", "--out", "--side", "--sheet"});
    if (!options) {
        std::fprintf(stderr, "render_style_thumbnails: %s\n", options.error().message.c_str());
        return 2;
    }
    // lastValues keeps only the last value of a repeated option. Parse errors exit with 2,
    // failures in the work with 1.
    if (auto done = run(options.value().lastValues()); !done) {
        std::fprintf(stderr, "render_style_thumbnails: %s\n", done.error().message.c_str());
        return 1;
    }
    return 0;
}
