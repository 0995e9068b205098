/*
 * Reconciles the Originals folder with the database. tidyOriginals deletes leftover files and
 * drops in-flight notes that have served their purpose; adoptUnlistedOriginals turns unlisted
 * picture files back into assets. Each reads the listed and in-flight names once, and a failed
 * read returns before the folder is touched. Each then makes one pass with a directory_iterator,
 * whose error is checked only after the loop.
 */
#include "platform/photos/LibraryUpkeep.h"

#include "platform/foundation/Console.h"
#include "platform/photos/LibraryDatabase.h"
#include "platform/photos/LocalIdentifier.h"
#include "platform/photos/Originals.h"

#include <set>
#include <string>
#include <vector>

namespace photos::detail {

namespace {

using foundation::Error;
using foundation::Result;

// The vector is taken by value so its strings can be moved into the set; duplicate names collapse
// into one.
std::set<std::string> asSet(std::vector<std::string> names) {
    return {std::make_move_iterator(names.begin()), std::make_move_iterator(names.end())};
}

Error folderError(const std::filesystem::path& folder, const std::error_code& error) {
    return {foundation::ErrorKind::io,
            "Photos: cannot read the originals in " + folder.string() + ": " + error.message()};
}

// A file whose write time cannot be read counts as not older, so it is kept.
bool lastWrittenBefore(const std::filesystem::directory_entry& entry,
                       std::filesystem::file_time_type moment) {
    std::error_code error;
    const auto written = entry.last_write_time(error);
    return !error && written < moment;
}

} // namespace

// A file counts as a leftover if its name starts with a dot, or if it has an in-flight note and no
// asset lists it. A listed file is never removed, whatever notes exist for it.
Result<void> tidyOriginals(LibraryDatabase& database, const std::filesystem::path& folder,
                           std::filesystem::file_time_type startedAt) {
    const auto listed = asSet(VELMORA_TRY(database.fileNames()));
    const auto inFlight = VELMORA_TRY(database.inFlightFileNames());
    const std::set<std::string> leftovers(inFlight.begin(), inFlight.end());
    std::error_code error;
    std::vector<std::filesystem::path> unwanted;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto name = entry.path().filename().string();
        const bool leftover =
            name.starts_with(".") || (leftovers.contains(name) && !listed.contains(name));
        if (leftover && lastWrittenBefore(entry, startedAt))
            unwanted.push_back(entry.path());
    }
    if (error)
        return folderError(folder, error);
    // The error code is reused, so a failed removal does not stop the remaining ones.
    for (const auto& path : unwanted)
        std::filesystem::remove(path, error);
    // Notes whose file is gone, or whose asset holds it after all, have served.
    std::vector<std::string> settled;
    for (const auto& name : inFlight) {
        if (listed.contains(name) || !std::filesystem::exists(folder / name, error))
            settled.push_back(name);
    }
    return database.forgetInFlight(settled);
}

// Hidden, listed and in-flight names are skipped. In-flight files are left for tidyOriginals to
// deal with, not adopted.
Result<std::size_t> adoptUnlistedOriginals(LibraryDatabase& database,
                                           const std::filesystem::path& folder) {
    const auto listed = asSet(VELMORA_TRY(database.fileNames()));
    const auto inFlight = asSet(VELMORA_TRY(database.inFlightFileNames()));
    std::error_code error;
    DatabaseChanges adopted;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with(".") || listed.contains(name) || inFlight.contains(name))
            continue;
        auto original = originalFromFile(entry.path());
        if (!original) {
            foundation::consolePrint("Photos: " + entry.path().string() +
                                     " is in no asset and is not a picture the library can "
                                     "read; it is left where it is");
            continue;
        }
        // A file stem in the library's own UUID form keeps that identity; any other stem gets a
        // fresh identifier.
        const auto stem = entry.path().stem().string();
        adopted.createdAssets.push_back(
            {assetIdentifierWithUuid(stem).value_or(makeAssetIdentifier()),
             original.value().creationDate, original.value().pixelWidth,
             original.value().pixelHeight, AssetMediaType::image, name});
    }
    if (error)
        return folderError(folder, error);
    // All files are adopted in one transaction, so one failing row, such as a duplicate
    // identifier, leaves every file unadopted.
    if (!adopted.createdAssets.empty())
        VELMORA_TRY(database.apply(adopted));
    return adopted.createdAssets.size();
}

} // namespace photos::detail
