#include "shell/DemoRun.h"

#include "common/ImageHelpers.h"
#include "editors/ImageDataLimit.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "shell/ContactSheet.h"

#include <algorithm>
#include <vector>

namespace {

// The sketch editor works on a copy at most this many points on its longer side.
constexpr double workingCopySide = 500;

bool writePicture(const foundation::Data& data, const std::filesystem::path& path) {
    if (auto written = foundation::writeAtomically(path, data); !written) {
        foundation::consolePrint("demo: " + written.error().message);
        return false;
    }
    foundation::consolePrint("demo: wrote " + path.string());
    return true;
}

// The picture an editor receives: upright, then through a best-quality JPEG and back
// at scale 1; the upright picture itself when a step fails.
graphics::ImagePtr handedOver(const graphics::ImagePtr& photo) {
    const auto upright = normalizedOrientation(photo, true);
    auto jpeg = graphics::encodeJpeg(*upright, 1.0);
    if (!jpeg)
        return upright;
    auto decoded = graphics::decodeImage(jpeg.value());
    return decoded ? decoded.value() : upright;
}

graphics::ImagePtr workingCopy(const graphics::ImagePtr& image) {
    const auto size = image->size();
    const double longer = std::max(size.width, size.height);
    if (longer <= workingCopySide)
        return image;
    const double factor = workingCopySide / longer;
    return resized(*image, {size.width * factor, size.height * factor});
}

bool runPhoto(const std::filesystem::path& file, const std::filesystem::path& outputFolder) {
    auto photo = graphics::decodeImageFile(file);
    if (!photo) {
        foundation::consolePrint("demo: " + file.string() + ": " + photo.error().message);
        return false;
    }
    const auto stem = file.stem().string();
    const auto received = handedOver(photo.value());

    auto png = graphics::encodePng(*received);
    if (!png) {
        foundation::consolePrint("demo: " + stem + ": " + png.error().message);
        return false;
    }
    isUnder6MB(png.value());
    const auto kept = shrunkUnder6MB(png.value());
    auto prepared = graphics::decodeImage(kept);
    if (!prepared) {
        foundation::consolePrint("demo: " + stem + ": " + prepared.error().message);
        return false;
    }
    auto working = graphics::encodePng(*workingCopy(prepared.value()));
    return writePicture(kept, outputFolder / (stem + "-received.png")) && working &&
           writePicture(working.value(), outputFolder / (stem + "-working.png"));
}

} // namespace

int runDemo(const std::filesystem::path& samplesFolder, const std::filesystem::path& outputFolder) {
    std::error_code error;
    std::filesystem::create_directories(outputFolder, error);
    std::vector<std::filesystem::path> photos;
    for (const auto& entry : std::filesystem::directory_iterator(samplesFolder, error)) {
        if (entry.is_regular_file())
            photos.push_back(entry.path());
    }
    if (error || photos.empty()) {
        foundation::consolePrint("demo: no photographs in " + samplesFolder.string());
        return 1;
    }
    std::sort(photos.begin(), photos.end());
    int failures = 0;
    for (const auto& photo : photos)
        failures += runPhoto(photo, outputFolder) ? 0 : 1;
    const auto sheet = writeContactSheet(samplesFolder, outputFolder / "contact-sheet.png");
    if (!sheet)
        foundation::consolePrint("demo: contact sheet: " + sheet.error().message);
    foundation::consolePrint("demo: " + std::to_string(photos.size() - failures) + " of " +
                             std::to_string(photos.size()) + " photographs done");
    return failures == 0 && sheet ? 0 : 1;
}
