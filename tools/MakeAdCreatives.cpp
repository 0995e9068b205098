// make_ad_creatives: writes the pictures of the house ads.
//
//   make_ad_creatives --bundle <bundle folder> --catalogue <folder of the
//                     catalogue JSON files> --samples <folder of the sample photos>
//
// Runs after make_assets (the filters need its textures and lookup tables in
// the bundle). The ads' pictures land in <bundle>/ads/images as PNG, the star
// ratings in <bundle>/assets/images as SVG. The same inputs give the same bytes.
#include "effects/CatalogueDecoding.h"
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "tools/AdCreatives.h"
#include "tools/ToolOptions.h"
#include "tools/ToolRun.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

// The pictures' texts go through pango, whose per-thread font map and fontconfig's
// configuration live until the process ends; sanitized builds must not call that a
// leak. Leaks through any other library still fail the build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpangoft2-1.0.so\n";
}

namespace {

struct Options {
    std::filesystem::path bundle;
    std::filesystem::path catalogue;
    std::filesystem::path samples;
};

foundation::Result<Options> parseOptions(int argc, char** argv) {
    const auto given =
        VELMORA_TRY(ToolOptions::parse(argc, argv, {"--bundle", "--catalogue", "--samples"}));
    VELMORA_TRY(given.require({"--bundle", "--catalogue", "--samples"}));
    return Options{*given.value("--bundle"), *given.value("--catalogue"),
                   *given.value("--samples")};
}

foundation::Result<std::vector<FilterDataModelPtr>>
readFilters(const std::filesystem::path& folder) {
    std::vector<FilterDataModelPtr> filters;
    for (const std::string& baseName : ListSketchRefactor::shared().listFileFilterJsonName) {
        const auto path = folder / (baseName + ".json");
        const auto data = VELMORA_TRY(foundation::readFile(path));
        auto decoded = effects::decodeFilterCatalogue(data.asStringView());
        if (!decoded)
            return decoded.error().prefixed(path.string() + ": ");
        filters.insert(filters.end(), decoded.value().begin(), decoded.value().end());
    }
    return filters;
}

foundation::Result<void> makeCreatives(const Options& options) {
    const auto adImages = options.bundle / "ads" / "images";
    const auto assetImages = options.bundle / "assets" / "images";
    for (const auto& folder : {adImages, assetImages}) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return foundation::Error{folder.string() + ": " + error.message()};
    }
    foundation::Bundle::setMainBundleDirectory(options.bundle);

    assets::AdPictureInputs inputs;
    inputs.filters = VELMORA_TRY(readFilters(options.catalogue));
    for (const auto& ad : assets::houseAds()) {
        const auto path = options.samples / ad.sample;
        auto photo = graphics::decodeImageFile(path);
        if (!photo)
            return foundation::Error{path.string() + ": " + photo.error().message};
        inputs.samples.emplace_back(ad.sample, photo.value());
    }
    const auto pictures = VELMORA_TRY(assets::makeAdPictures(inputs));
    for (const auto& [name, picture] : pictures) {
        auto png = graphics::encodePng(*picture);
        if (!png)
            return foundation::Error{name + ": " + png.error().message};
        VELMORA_TRY(foundation::writeAtomically(adImages / (name + ".png"), png.value()));
    }
    for (const auto& [name, svg] : assets::makeStarRatings())
        VELMORA_TRY(foundation::writeAtomically(assetImages / (name + ".svg"),
                                                foundation::Data::fromString(svg)));
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options)
        return refuseCommandLine("make_ad_creatives", options.error(),
                                 "make_ad_creatives --bundle DIR --catalogue DIR --samples DIR");
    return runInThrowAwayHome("make_ad_creatives", [&] { return makeCreatives(options.value()); });
}
