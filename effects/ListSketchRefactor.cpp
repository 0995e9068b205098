/*
 * Loads the filter catalogue. Each named JSON file of the main bundle is read, checked as UTF-8
 * and decoded, and its records are stably sorted by order and appended in file order. A failure is
 * printed to the console and skips only that file. loadFilters runs the whole load synchronously
 * on a global queue and stores the list on the shared instance.
 */
#include "effects/ListSketchRefactor.h"

#include "effects/CatalogueDecoding.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"

#include <algorithm>

namespace {

constexpr std::string_view decodeErrorLine =
    "** ==X==XX=XXX=XX==X== Decode Error ==X==XX=XXX=XX==X==";

// Catalogue files are a few kilobytes; anything this large is not one.
constexpr std::size_t largestCatalogueFile = 16 * 1024 * 1024;

// Checks only byte shapes: each lead byte must announce 1 to 4 bytes, and each following byte must
// have the form 10xxxxxx. For example, 0xC3 0xA9 passes, while 0xC3 as the last byte, or a lone
// 0x80, fails.
bool isUtf8(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || index + length > text.size())
            return false;
        for (int next = 1; next < length; ++next)
            if ((static_cast<unsigned char>(text[index + next]) >> 6) != 0x2)
                return false;
        index += length;
    }
    return true;
}

// The file's text, or why it cannot be read as text.
foundation::Result<std::string> readText(const std::filesystem::path& path) {
    // The read is capped at largestCatalogueFile, and a read error is passed back unchanged.
    auto data = foundation::readFile(path, largestCatalogueFile);
    if (!data)
        return data.error();
    std::string text(data.value().asStringView());
    if (!isUtf8(text))
        return foundation::Error{"The file “" + path.filename().string() +
                                 "” couldn’t be read: its text is not UTF-8."};
    return text;
}

std::vector<FilterDataModelPtr> loadCatalogue(const std::vector<std::string>& baseNames) {
    std::vector<FilterDataModelPtr> result;
    const auto bundle = foundation::Bundle::main();
    for (const std::string& baseName : baseNames) {
        const auto path = bundle.path(baseName, "json");
        if (!path)
            continue;
        const auto text = readText(*path);
        if (!text) {
            foundation::consolePrint(text.error().message);
            continue;
        }
        auto filters = effects::decodeFilterCatalogue(text.value());
        if (!filters) {
            foundation::consolePrint(decodeErrorLine);
            foundation::consolePrint(path->filename().string() + ": " + filters.error().message);
            continue;
        }
        // The sort is stable, so records with equal order keep their file order; sorting is per
        // file, so records of different files never mix.
        std::ranges::stable_sort(filters.value(), {}, &FilterDataModel::order);
        result.insert(result.end(), filters.value().begin(), filters.value().end());
    }
    return result;
}

} // namespace

ListSketchRefactor& ListSketchRefactor::shared() {
    static ListSketchRefactor instance;
    return instance;
}

void ListSketchRefactor::loadFilters() {
    std::vector<FilterDataModelPtr> loaded;
    // sync blocks the caller until loading finishes, so loaded is filled before the move below.
    dispatch::globalQueue(dispatch::QoS::userInitiated).sync([&] {
        loaded = loadCatalogue(listFileFilterJsonName);
    });
    // Stores on the shared instance, whatever object loadFilters is called on.
    shared().filters = std::move(loaded);
}
