// make_assets: writes the generated pictures of the bundle.
//
//   make_assets --bundle <bundle folder> --catalogue <folder of the catalogue
//               JSON files> --sample <photograph for the thumbnails>
//
// Textures and lookup tables are painted from code; thumbnails are rendered by
// the effects engine from the sample, through the catalogue, using the textures
// and tables just written. Everything lands in <bundle>/assets/images as PNG.
// The output depends only on the inputs: the same inputs give the same bytes.
#include "effects/CatalogueDecoding.h"
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "tools/LookupTables.h"
#include "tools/Textures.h"
#include "tools/Thumbnails.h"
#include "tools/ToolOptions.h"
#include "tools/ToolRun.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int thumbnailSide = 240;

struct Options {
    std::filesystem::path bundle;
    std::filesystem::path catalogue;
    std::filesystem::path sample;
};

foundation::Result<Options> parseOptions(int argc, char** argv) {
    const auto given =
        VELMORA_TRY(ToolOptions::parse(argc, argv, {"--bundle", "--catalogue", "--sample"}));
    VELMORA_TRY(given.require({"--bundle", "--catalogue", "--sample"}));
    return Options{*given.value("--bundle"), *given.value("--catalogue"), *given.value("--sample")};
}

foundation::Result<void> writePictures(const std::vector<assets::NamedPicture>& pictures,
                                       const std::filesystem::path& folder) {
    for (const auto& [name, picture] : pictures) {
        auto png = graphics::encodePng(*picture);
        if (!png)
            return foundation::Error{name + ": " + png.error().message};
        if (auto written = foundation::writeAtomically(folder / (name + ".png"), png.value());
            !written)
            return written;
    }
    return {};
}

foundation::Result<std::vector<assets::CatalogueFile>>
readCatalogue(const std::filesystem::path& folder) {
    std::vector<assets::CatalogueFile> files;
    for (const std::string& baseName : ListSketchRefactor::shared().listFileFilterJsonName) {
        const auto path = folder / (baseName + ".json");
        auto data = foundation::readFile(path);
        if (!data)
            return data.error();
        auto filters = effects::decodeFilterCatalogue(data.value().asStringView());
        if (!filters)
            return filters.error().prefixed(path.string() + ": ");
        std::ranges::stable_sort(filters.value(), {}, &FilterDataModel::order);
        files.push_back({baseName, std::move(filters).value()});
    }
    return files;
}

foundation::Result<void> makeAssets(const Options& options) {
    const auto images = options.bundle / "assets" / "images";
    std::error_code error;
    std::filesystem::create_directories(images, error);
    if (error)
        return foundation::Error{images.string() + ": " + error.message()};
    if (auto written = writePictures(assets::makeTextures(), images); !written)
        return written;
    if (auto written = writePictures(assets::makeLookupTables(), images); !written)
        return written;

    // The engine finds the textures and tables through the bundle being built.
    foundation::Bundle::setMainBundleDirectory(options.bundle);
    auto catalogue = readCatalogue(options.catalogue);
    if (!catalogue)
        return catalogue.error();
    auto photo = graphics::decodeImageFile(options.sample);
    if (!photo)
        return foundation::Error{options.sample.string() + ": " + photo.error().message};
    const auto crop = assets::squareCrop(*photo.value(), thumbnailSide);
    if (!crop)
        return foundation::Error{"cannot crop " + options.sample.string()};
    auto thumbnails = assets::makeThumbnails(catalogue.value(), crop);
    if (!thumbnails)
        return thumbnails.error();
    return writePictures(thumbnails.value(), images);
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options)
        return refuseCommandLine("make_assets", options.error(),
                                 "make_assets --bundle DIR --catalogue DIR --sample PHOTO");
    return runInThrowAwayHome("make_assets", [&] { return makeAssets(options.value()); });
}
