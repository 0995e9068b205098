//===- platform/photos/PhotoLibrary.h - The person's photo library ---------===//
//
// The photo library lives in the home's Photos/ folder: the database
// Photos.sqlite (see LibraryDatabase.h) and the originals in Photos/Originals
// (see Originals.h). It persists: a library opened again, in this run or the
// next, sees every change that completed.
//
// Changes. performChanges() runs the change block, and then the completion, on
// the library's own serial queue, one change after another in the order they
// were asked for, whichever threads asked. The block makes requests
// (ChangeRequests.h); after it returns the library writes any new originals,
// each atomically and as soon as it is made (so a change of thousands of photos
// holds only a few originals in memory at once), and only then records the
// whole change in one database transaction. If anything fails (a picture that cannot be encoded, a
// full disk, an album or asset that no longer exists) the completion gets false and the error, the
// originals written for the change are removed, and the library is as before. A crash at any moment
// leaves every row pointing to a whole file. A deleted asset's original is removed after its row. A
// change that deletes assets is carried out only once the person has confirmed it
// (DeletionConfirmation.h); a change they cancel fails whole with a `cancelled`
// error and keeps everything.
//
// Opening. A library that opens with nobody else using the folder keeps it to
// itself meanwhile (FolderLock.h): it removes what interrupted changes left
// behind, and imports again every picture in Originals that no asset lists, so
// a damaged database, which is set aside whole as "Photos.sqlite.corrupt-<time>"
// and started anew (SqliteFile.h), loses no photo: each comes back dated as
// when it was taken. Only the albums are lost with it. The console says both.
//
// Because changes run one at a time on the library's queue, a caller that must
// not create two albums of one title can fetch and create inside one change
// block: no other change runs in between.
//
// Fetches read the database on the caller's thread and answer what was
// committed when they ran. A fetch that fails (an unreadable database, a
// predicate the library does not understand) says so on the console and answers
// nothing.
//
// Authorisation is the system's, not the library's, and so class-level: the
// status as remembered in the home, the request that shows the permission
// prompt (Permissions.h; handlers run on a global queue), and the Settings
// page's change of it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/AuthorizationStatus.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/FetchResult.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dispatch {
class Queue;
}

namespace photos {

namespace detail {
class FolderLock;
class LibraryDatabase;
struct AssetRow;
struct ChangeSet;
} // namespace detail

class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    using ChangeBlock = std::function<void()>;
    using ChangeCompletion =
        std::function<void(bool success, const std::optional<foundation::Error>& error)>;

    static AuthorizationStatus authorizationStatus();
    static void requestAuthorization(std::function<void(AuthorizationStatus)> handler);
    // The Settings page: the person changes the library access.
    static void setAuthorizationStatus(AuthorizationStatus status);

    // The library of the current home folder; a new one once the home changes.
    static std::shared_ptr<PhotoLibrary> shared();
    // A library object over `folder`, made when missing. Several objects, in one
    // process or several, may use one folder at a time.
    static std::shared_ptr<PhotoLibrary> open(const std::filesystem::path& folder);

    PhotoLibrary(ConstructionKey, std::filesystem::path folder);
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary&) = delete;
    PhotoLibrary& operator=(const PhotoLibrary&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path originalsFolder() const;
    std::filesystem::path databaseFile() const;
    // Why the library cannot be used (its folder or database cannot be opened):
    // then every fetch answers nothing and every change fails with this error.
    const std::optional<foundation::Error>& unavailableReason() const { return m_unavailable; }

    void performChanges(ChangeBlock block, ChangeCompletion completion);
    // As performChanges(), waiting for the change and answering its outcome. The
    // change waits for those asked for before it, so the main thread must not wait
    // here while an earlier change's completion waits for the main queue. On the
    // main thread the main loop turns while a deletion's confirmation waits for
    // its answer, so that a confirmation shown there can be answered.
    foundation::Result<void> performChangesAndWait(ChangeBlock block);

    // Brings picture files into the library, each as its own change, keeping
    // their bytes and dating them as creationRequestForAssetFromImage() does.
    // Answers, in the order of `files`, the new asset or why that file was refused.
    std::vector<foundation::Result<Asset>>
    importFiles(const std::vector<std::filesystem::path>& files);

    FetchResult<AssetCollection>
    fetchAssetCollections(AssetCollectionType type, AssetCollectionSubtype subtype,
                          const std::optional<FetchOptions>& options = {});
    FetchResult<Asset> fetchAssets(const AssetCollection& collection,
                                   const std::optional<FetchOptions>& options = {});
    FetchResult<Asset> fetchAssets(const std::optional<FetchOptions>& options = {});
    FetchResult<Asset>
    fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& localIdentifiers);

private:
    foundation::Result<void> openFolder();
    void keepOriginalsInOrder();
    // `beforeAsking` runs just before a deletion's confirmation is asked.
    foundation::Result<void> runChangeBlock(const ChangeBlock& block,
                                            const std::function<void()>& beforeAsking);
    // Asks the person before assets are deleted (DeletionConfirmation.h).
    foundation::Result<void> confirmDeletions(const detail::ChangeSet& changes,
                                              const std::function<void()>& beforeAsking);
    foundation::Result<void> applyChanges(const detail::ChangeSet& changes);
    FetchResult<Asset> assetsFrom(foundation::Result<std::vector<detail::AssetRow>> rows) const;

    std::filesystem::path m_folder;
    std::unique_ptr<detail::FolderLock> m_lock;
    std::unique_ptr<detail::LibraryDatabase> m_database;
    std::optional<foundation::Error> m_unavailable;
    std::shared_ptr<dispatch::Queue> m_queue;
};

} // namespace photos
