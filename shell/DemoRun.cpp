/*
 * Runs the demo. It gathers every regular file in the samples folder, sorted by path, and takes
 * each through runPhoto, which decodes it, makes the received picture and its working copy and
 * writes both as PNGs. It then draws the contact sheet from the working copies that got through. A
 * photograph that fails is reported and skipped while the rest still run.
 */
#include "shell/DemoRun.h"

#include "common/ImageHelpers.h"
#include "effects/WorkingCopy.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "shell/ContactSheet.h"

#include <algorithm>
#include <vector>

namespace {

bool writePicture(const foundation::Data& data, const std::filesystem::path& path) {
    if (auto written = foundation::writeAtomically(path, data); !written) {
        foundation::consolePrint("demo: " + written.error().message);
        return false;
    }
    foundation::consolePrint("demo: wrote " + path.string());
    return true;
}

// The photo's working copy once every stage is written; null when one fails.
graphics::ImagePtr runPhoto(const std::filesystem::path& file,
                            const std::filesystem::path& outputFolder) {
    auto photo = graphics::decodeImageFile(file);
    if (!photo) {
        foundation::consolePrint("demo: " + file.string() + ": " + photo.error().message);
        return nullptr;
    }
    // Output names come from the stem: beach.jpg gives beach-received.png and beach-working.png.
    const auto stem = file.stem().string();
    // What an editor receives from the crop screen, and the sketch editor's copy of it.
    const auto received = common::editablePhoto(photo.value());
    // Both encodings happen before any write, so a failed encoding leaves no files; a failed first
    // write skips the second.
    auto receivedPng = graphics::encodePng(*received);
    if (!receivedPng) {
        foundation::consolePrint("demo: " + stem + ": " + receivedPng.error().message);
        return nullptr;
    }
    auto working = effects::workingCopy(received);
    auto workingPng = graphics::encodePng(*working);
    if (!workingPng) {
        foundation::consolePrint("demo: " + stem + ": " + workingPng.error().message);
        return nullptr;
    }
    if (!writePicture(receivedPng.value(), outputFolder / (stem + "-received.png")) ||
        !writePicture(workingPng.value(), outputFolder / (stem + "-working.png")))
        return nullptr;
    return working;
}

} // namespace

int shell::runDemo(const std::filesystem::path& samplesFolder,
                   const std::filesystem::path& outputFolder) {
    std::error_code error;
    // With an error code, a missing or unreadable folder answers false instead of throwing.
    if (!std::filesystem::is_directory(samplesFolder, error)) {
        foundation::consolePrint("demo: the samples folder " + samplesFolder.string() +
                                 " is missing");
        return 1;
    }
    std::vector<std::filesystem::path> photos;
    for (const auto& entry : std::filesystem::directory_iterator(samplesFolder, error)) {
        if (entry.is_regular_file())
            photos.push_back(entry.path());
    }
    // A listing error is reported like an empty folder.
    if (error || photos.empty()) {
        foundation::consolePrint("demo: no photographs in " + samplesFolder.string());
        return 1;
    }
    // Made before any decoding, so nothing is spent when the output cannot be made; an existing
    // folder is no error.
    std::filesystem::create_directories(outputFolder, error);
    if (error) {
        foundation::consolePrint("demo: cannot make " + outputFolder.string() + ": " +
                                 error.message());
        return 1;
    }
    // Directory order is unspecified; sorting fixes the order of console lines and of tiles within
    // each contact-sheet cell.
    std::sort(photos.begin(), photos.end());
    std::vector<graphics::ImagePtr> workingCopies;
    for (const auto& photo : photos)
        if (auto working = runPhoto(photo, outputFolder))
            workingCopies.push_back(std::move(working));
    const auto sheetPath = outputFolder / "contact-sheet.png";
    foundation::consolePrint("demo: drawing the contact sheet of every filter on " +
                             std::to_string(workingCopies.size()) + " photographs");
    const auto sheet = shell::writeContactSheet(
        workingCopies, sheetPath,
        [step = std::size_t{0}](std::size_t done, std::size_t total) mutable {
            // About every tenth of the way, and at the end.
            if (done * 10 / total == step && done != total)
                return;
            // With 40 filters: cells 1 to 3 give 0 tenths, equal to step, and stay quiet; cell 4
            // gives 1, prints and moves step to 1; cell 40 always prints.
            step = done * 10 / total;
            foundation::consolePrint("demo: contact sheet: " + std::to_string(done) + " of " +
                                     std::to_string(total) + " filters drawn");
        });
    if (sheet)
        foundation::consolePrint("demo: wrote the contact sheet of every filter to " +
                                 sheetPath.string());
    else
        foundation::consolePrint("demo: contact sheet: " + sheet.error().message);
    // If no photograph got through, the sheet fails for want of pictures and both counts still
    // print.
    const std::size_t done = workingCopies.size();
    foundation::consolePrint("demo: " + std::to_string(done) + " of " +
                             std::to_string(photos.size()) + " photographs done");
    // Zero only when no photograph was dropped and the sheet was written.
    return done == photos.size() && sheet ? 0 : 1;
}
