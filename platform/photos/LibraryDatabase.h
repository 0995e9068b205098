//===- platform/photos/LibraryDatabase.h - The library's SQLite database ----===//
//
// Photos.sqlite holds four tables:
//   assets        local_identifier, creation_date (microseconds since 1970 UTC,
//                 NULL when unknown), pixel_width, pixel_height, media_type,
//                 file_name (the original's name in the Originals folder);
//   collections   local_identifier, title, type, subtype; the row id is the
//                 creation order;
//   memberships   collection_id, asset_id, position: the albums' contents in order;
//   originals_in_flight
//                 file_name: originals that no asset may list yet or any more, the
//                 only files the tidy-up may remove (LibraryUpkeep.h).
// Deleting an asset or an album deletes its memberships with it. A change notes
// its new originals as in flight, in a transaction of their own, before it writes
// them; the transaction that adds their assets clears the note. Deleting an asset
// notes its original as in flight, in the same transaction, until the file is gone.
//
// The database runs in WAL mode with full synchronisation and a busy timeout, so
// another process (or another library object) may use it at the same time. A
// damaged database is reported on the console, kept aside as
// "Photos.sqlite.corrupt-<time>" and replaced by an empty one, which the
// library then fills again from its originals (LibraryUpkeep.h).
//
// Every function is safe to call from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace photos::detail {

struct AssetRow {
    std::string localIdentifier;
    std::optional<Date> creationDate;
    int pixelWidth = 0;
    int pixelHeight = 0;
    AssetMediaType mediaType = AssetMediaType::image;
    std::string fileName;
};

struct CollectionCreation {
    std::string localIdentifier;
    std::string title;
};

struct CollectionAddition {
    std::string collectionIdentifier;
    std::vector<std::string> assetIdentifiers;
};

// One change, in the order it is applied.
struct DatabaseChanges {
    std::vector<CollectionCreation> createdCollections;
    std::vector<AssetRow> createdAssets;
    std::vector<CollectionAddition> additions;
    std::vector<std::string> deletedAssets;
    std::vector<std::string> deletedCollections;
};

class LibraryDatabase {
public:
    static foundation::Result<std::unique_ptr<LibraryDatabase>>
    open(const std::filesystem::path& file);

    explicit LibraryDatabase(sqlite3* db);
    ~LibraryDatabase();
    LibraryDatabase(const LibraryDatabase&) = delete;
    LibraryDatabase& operator=(const LibraryDatabase&) = delete;

    // Applies every change in one transaction, or none; answers the file names of
    // the assets it deleted.
    foundation::Result<std::vector<std::string>> apply(const DatabaseChanges& changes);
    foundation::Result<void> markInFlight(const std::vector<std::string>& fileNames);
    foundation::Result<void> forgetInFlight(const std::vector<std::string>& fileNames);

    foundation::Result<std::vector<AssetCollection>>
    collections(AssetCollectionType type, AssetCollectionSubtype subtype,
                const std::optional<Predicate>& predicate);
    foundation::Result<std::vector<AssetRow>>
    assetsInCollection(const std::string& collectionIdentifier,
                       const std::optional<Predicate>& predicate);
    foundation::Result<std::vector<AssetRow>> allAssets(const std::optional<Predicate>& predicate);
    foundation::Result<std::vector<AssetRow>>
    assetsWithIdentifiers(const std::vector<std::string>& localIdentifiers);
    // The file names every asset row points to.
    foundation::Result<std::vector<std::string>> fileNames();
    foundation::Result<std::vector<std::string>> inFlightFileNames();

private:
    template <typename T>
    foundation::Result<T> inTransaction(const std::function<foundation::Result<T>()>& work);
    foundation::Result<void> eachFileName(const char* sql,
                                          const std::vector<std::string>& fileNames,
                                          const std::string& what);
    foundation::Result<std::vector<std::string>> column(const char* sql);

    std::mutex m_mutex;
    sqlite3* m_db;
};

} // namespace photos::detail
