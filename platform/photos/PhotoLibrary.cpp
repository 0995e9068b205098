/*
 * Opens a library folder, serves fetches from its database and applies change blocks on one serial
 * queue. Each change runs in three steps: the block records requests into a ChangeSet, deletions
 * of assets that exist are confirmed through deletionConfirmation(), and applyChanges writes the
 * originals in batches before handing every row to the database in one apply() call. Each
 * original's name is noted in-flight before its file is written. WrittenOriginals removes those
 * files and notes if the change fails before apply() succeeds. When the folder cannot be opened,
 * m_unavailable is set; fetches then return empty results and changes fail with that error.
 */
#include "platform/photos/PhotoLibrary.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/photos/ChangeSet.h"
#include "platform/photos/DeletionConfirmation.h"
#include "platform/photos/FolderLock.h"
#include "platform/photos/LibraryDatabase.h"
#include "platform/photos/LibraryUpkeep.h"
#include "platform/photos/LocalIdentifier.h"
#include "platform/photos/Originals.h"
#include "platform/photos/Permissions.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <set>

namespace photos {

namespace {

using foundation::Error;
using foundation::Result;

std::mutex sharedMutex;
// Guarded by sharedMutex; it is replaced whenever the home directory points to a different Photos
// folder.
std::shared_ptr<PhotoLibrary> sharedLibrary;

// Originals made but not yet written are written once there are this many, or
// this many bytes of them: enough to note their names in one transaction, few
// enough that a change of thousands of photos never holds them all.
constexpr std::size_t originalsWrittenTogether = 32;
// 64u << 20 is 67,108,864 bytes.
constexpr std::size_t originalBytesWrittenTogether = 64u << 20;

foundation::Result<detail::PreparedOriginal> prepare(const AssetChangeRequest& request) {
    if (const auto* image = std::get_if<graphics::ImagePtr>(&request.source()))
        return detail::originalFromImage(*image);
    // A request whose source is not an image is read as a file path.
    return detail::originalFromFile(std::get<std::filesystem::path>(request.source()));
}

// Removes the originals of a change that did not happen, then their in-flight
// notes (in that order: a note outliving its file is harmless, a file outliving
// its note would be imported again). A note that cannot be removed is left for
// the next tidy-up.
class WrittenOriginals {
public:
    // Holds a reference to the database, so it must not outlive the library that owns it.
    WrittenOriginals(detail::LibraryDatabase& database, std::filesystem::path folder)
        : m_database(database), m_folder(std::move(folder)) {}
    WrittenOriginals(const WrittenOriginals&) = delete;
    WrittenOriginals& operator=(const WrittenOriginals&) = delete;
    // After keep(), the name list is empty and no file is removed; forgetInFlight is still called
    // with that empty list.
    ~WrittenOriginals() {
        std::error_code ignored;
        for (const auto& name : m_names)
            std::filesystem::remove(m_folder / name, ignored);
        if (auto forgotten = m_database.forgetInFlight(m_names); !forgotten)
            foundation::consolePrint(forgotten.error().message);
    }
    // Notes the names in the database before any file is written under them.
    Result<void> expect(const std::vector<std::string>& names) {
        // If marking fails, the names are not recorded, so the destructor does not try to remove
        // files that were never written under them.
        VELMORA_TRY(m_database.markInFlight(names));
        m_names.insert(m_names.end(), names.begin(), names.end());
        return {};
    }
    void keep() { m_names.clear(); }

private:
    detail::LibraryDatabase& m_database;
    std::filesystem::path m_folder;
    std::vector<std::string> m_names;
};

} // namespace

AuthorizationStatus PhotoLibrary::authorizationStatus() {
    return rememberedPermission(PermissionKind::photoLibrary);
}

void PhotoLibrary::requestAuthorization(std::function<void(AuthorizationStatus)> handler) {
    requestPermission(PermissionKind::photoLibrary, std::move(handler));
}

void PhotoLibrary::setAuthorizationStatus(AuthorizationStatus status) {
    rememberPermission(PermissionKind::photoLibrary, status);
}

// The folder is computed before taking the lock; once the home directory changes, the old library
// lives on only through its other owners.
std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
    const auto folder = foundation::homeDirectory() / "Photos";
    std::lock_guard lock(sharedMutex);
    if (!sharedLibrary || sharedLibrary->folder() != folder)
        sharedLibrary = open(folder);
    return sharedLibrary;
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::open(const std::filesystem::path& folder) {
    // Each call makes a new library object, even for a folder that is already open.
    return std::make_shared<PhotoLibrary>(ConstructionKey{}, folder);
}

PhotoLibrary::PhotoLibrary(ConstructionKey, std::filesystem::path folder)
    : m_folder(std::move(folder)), m_queue(dispatch::makeSerialQueue("photos.library")) {
    // An open that fails does not throw; it leaves the library unavailable and prints the reason
    // once.
    if (auto opened = openFolder(); !opened) {
        m_unavailable = std::move(opened).error();
        foundation::consolePrint(m_unavailable->message);
    }
    // share() runs after openFolder, and so after any tidy-up done under an exclusive lock; the
    // lock can be held even when the database failed to open.
    if (m_lock)
        m_lock->share();
}

Result<void> PhotoLibrary::openFolder() {
    std::error_code error;
    // Also creates the library folder itself, since it is the parent of Originals.
    std::filesystem::create_directories(originalsFolder(), error);
    if (error)
        return Error{foundation::ErrorKind::io, "Photos: cannot make the library folder " +
                                                    originalsFolder().string() + ": " +
                                                    error.message()};
    // The lock is taken before the database is opened, and tidy-up happens only when the lock is
    // exclusive.
    m_lock = VELMORA_TRY(detail::FolderLock::take(m_folder / ".lock"));
    m_database = VELMORA_TRY(detail::LibraryDatabase::open(databaseFile()));
    if (m_lock->isExclusive())
        keepOriginalsInOrder();
    return {};
}

void PhotoLibrary::keepOriginalsInOrder() {
    // The time is taken before any tidy-up begins and is passed on to tidyOriginals.
    const auto startedAt = std::filesystem::file_time_type::clock::now();
    if (auto tidied = detail::tidyOriginals(*m_database, originalsFolder(), startedAt); !tidied)
        foundation::consolePrint(tidied.error().message);
    // Failures here are only printed; the library still opens.
    auto adopted = detail::adoptUnlistedOriginals(*m_database, originalsFolder());
    if (!adopted)
        foundation::consolePrint("Photos: cannot import the pictures in " +
                                 originalsFolder().string() + " again: " + adopted.error().message);
    else if (adopted.value() > 0)
        foundation::consolePrint("Photos: " + std::to_string(adopted.value()) + " pictures in " +
                                 originalsFolder().string() +
                                 " were in no asset; they were imported again");
}

PhotoLibrary::~PhotoLibrary() = default;

std::filesystem::path PhotoLibrary::originalsFolder() const {
    return m_folder / "Originals";
}

std::filesystem::path PhotoLibrary::databaseFile() const {
    return m_folder / "Photos.sqlite";
}

void PhotoLibrary::performChanges(ChangeBlock block, ChangeCompletion completion) {
    m_queue->async(
        [self = shared_from_this(), block = std::move(block), completion = std::move(completion)] {
            const auto outcome = self->runChangeBlock(block, [] {});
            if (!completion)
                return;
            if (outcome)
                completion(true, std::nullopt);
            else
                completion(false, outcome.error());
        });
}

Result<void> PhotoLibrary::performChangesAndWait(ChangeBlock block) {
    // Off the main thread, the caller simply blocks on the queue and no loop needs to turn.
    if (!dispatch::isMainThread()) {
        Result<void> outcome;
        m_queue->sync([&] { outcome = runChangeBlock(block, [] {}); });
        return outcome;
    }
    // The confirmation of a deletion may show on the main thread: while the person
    // answers it, and only then, the main loop keeps turning here.
    struct Waiting {
        std::mutex mutex;
        std::condition_variable changed;
        bool asking = false;
        std::optional<Result<void>> outcome;
    };
    // Shared, so the queued task can still update it while the main thread waits.
    auto waiting = std::make_shared<Waiting>();
    // Updates happen under the mutex, then waiters are woken. Once asking is true, an empty task
    // is also posted to the main run loop so runUntil checks its condition again.
    const auto tell = [waiting](auto&& update) {
        bool loopTurns = false;
        {
            std::lock_guard lock(waiting->mutex);
            update(*waiting);
            loopTurns = waiting->asking;
        }
        waiting->changed.notify_all();
        // Wakes the main loop, turning while it waits for work, to look again.
        if (loopTurns)
            dispatch::RunLoop::main().perform([] {});
    };
    // The caller waits for the outcome, so the library and the block outlive the
    // change; holding neither, the queue lets the library go with its last owner.
    m_queue->async([this, &block, tell] {
        // beforeAsking sets asking just before the confirmation is shown, so the main thread
        // starts turning its loop only when a prompt may need it.
        auto outcome = runChangeBlock(block, [&] { tell([](Waiting& w) { w.asking = true; }); });
        tell([&](Waiting& w) { w.outcome = std::move(outcome); });
    });
    std::unique_lock lock(waiting->mutex);
    // The first wait does not turn the loop; it ends when the change finishes or a confirmation is
    // about to show.
    waiting->changed.wait(lock, [&] { return waiting->outcome || waiting->asking; });
    // runUntil can return before the outcome arrives, so the loop keeps calling it until an
    // outcome is set.
    while (!waiting->outcome) {
        lock.unlock();
        dispatch::RunLoop::main().runUntil(
            [&] {
                std::lock_guard check(waiting->mutex);
                return waiting->outcome.has_value();
            },
            60);
        lock.lock();
    }
    return std::move(*waiting->outcome);
}

Result<void> PhotoLibrary::runChangeBlock(const ChangeBlock& block,
                                          const std::function<void()>& beforeAsking) {
    detail::ChangeSet changes;
    {
        // The block runs while the scope is alive; requests it creates are recorded into changes.
        detail::ChangeBlockScope scope(changes);
        if (block)
            block();
    }
    // A deletion the person refuses stops the whole change, so nothing in it is applied.
    VELMORA_TRY(confirmDeletions(changes, beforeAsking));
    return applyChanges(changes);
}

Result<void> PhotoLibrary::confirmDeletions(const detail::ChangeSet& changes,
                                            const std::function<void()>& beforeAsking) {
    // An unavailable library skips the prompt here and then fails in applyChanges.
    if (changes.deletedAssets.empty() || m_unavailable)
        return {};
    // The set removes duplicates: deleting A, A and B when only A exists asks about 1 asset.
    const std::set<std::string> named(changes.deletedAssets.begin(), changes.deletedAssets.end());
    const auto existing =
        m_database->assetsWithIdentifiers(std::vector<std::string>(named.begin(), named.end()));
    // A failed lookup, or no existing asset, lets the change go ahead without asking.
    if (!existing || existing.value().empty())
        return {};
    // The confirmation may answer later on another thread; get() blocks the library queue until it
    // does.
    auto answer = std::make_shared<std::promise<bool>>();
    auto allowed = answer->get_future();
    beforeAsking();
    deletionConfirmation()->confirm(static_cast<int>(existing.value().size()),
                                    [answer](bool allows) { answer->set_value(allows); });
    if (!allowed.get())
        return Error{foundation::ErrorKind::cancelled,
                     "Photos: the person chose to keep the photos"};
    return {};
}

Result<void> PhotoLibrary::applyChanges(const detail::ChangeSet& changes) {
    if (m_unavailable)
        return *m_unavailable;
    detail::DatabaseChanges rows;
    WrittenOriginals written(*m_database, originalsFolder());
    // Originals go to their files as they are made, a few at a time, so that a
    // large change holds no more than a few in memory.
    std::vector<std::pair<std::string, foundation::Data>> unwritten;
    std::size_t unwrittenBytes = 0;
    // The names are marked in-flight before any file is written. If a write fails, the names still
    // count as expected, so WrittenOriginals removes every one of them, written or not.
    const auto writeUnwritten = [&]() -> Result<void> {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : unwritten)
            names.push_back(name);
        VELMORA_TRY(written.expect(names));
        for (const auto& [name, bytes] : unwritten) {
            if (auto saved = foundation::writeAtomically(originalsFolder() / name, bytes); !saved)
                return saved.error().prefixed("Photos: cannot save a picture: ");
        }
        unwritten.clear();
        unwrittenBytes = 0;
        return {};
    };
    for (const auto& request : changes.assetCreations) {
        // One original that cannot be prepared fails the change; files already written are removed
        // when written goes out of scope.
        auto original = VELMORA_TRY(prepare(*request));
        const auto identifier = request->placeholderForCreatedAsset()->localIdentifier();
        // The file name is the identifier's UUID part plus the extension, so the name links the
        // file to its asset.
        auto fileName = std::string(detail::uuidOf(identifier)) + "." + original.extension;
        // The date used is the request's own if set, else the original's, else the current time.
        rows.createdAssets.push_back(
            {identifier,
             request->creationDate()
                 ? request->creationDate()
                 : original.creationDate.value_or(std::chrono::system_clock::now()),
             original.pixelWidth, original.pixelHeight, AssetMediaType::image, fileName});
        unwrittenBytes += original.bytes.size();
        unwritten.emplace_back(std::move(fileName), std::move(original.bytes));
        // A batch is written at 32 originals, or as soon as their bytes reach 64 MiB; one 70 MB
        // file is written on its own.
        if (unwritten.size() >= originalsWrittenTogether ||
            unwrittenBytes >= originalBytesWrittenTogether)
            VELMORA_TRY(writeUnwritten());
    }
    // Writes whatever remains; if nothing remains, expect is called with no names.
    VELMORA_TRY(writeUnwritten());
    for (const auto& request : changes.collectionRequests) {
        if (request->titleToCreate())
            rows.createdCollections.push_back(
                {request->collectionIdentifier(), *request->titleToCreate()});
        if (!request->addedAssetIdentifiers().empty())
            rows.additions.push_back(
                {request->collectionIdentifier(), request->addedAssetIdentifiers()});
    }
    rows.deletedAssets = changes.deletedAssets;
    rows.deletedCollections = changes.deletedCollections;

    // All rows go to the database in one apply() call, which returns the file names of deleted
    // assets; only after it succeeds are the new files kept.
    const auto deletedFiles = VELMORA_TRY(m_database->apply(rows));
    written.keep();
    std::error_code ignored;
    // Deleted originals are removed only after the database no longer lists them; a failed remove
    // is ignored.
    for (const auto& fileName : deletedFiles)
        std::filesystem::remove(originalsFolder() / fileName, ignored);
    if (auto forgotten = m_database->forgetInFlight(deletedFiles); !forgotten)
        foundation::consolePrint(forgotten.error().message);
    return {};
}

std::vector<Result<Asset>>
PhotoLibrary::importFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<Result<Asset>> imported;
    for (const auto& file : files) {
        std::string identifier;
        // One change per file, so one failed file does not stop the others; results come back in
        // the same order as files.
        const auto outcome = performChangesAndWait([&] {
            identifier = AssetChangeRequest::creationRequestForAssetFromImage(file)
                             ->placeholderForCreatedAsset()
                             ->localIdentifier();
        });
        if (!outcome) {
            imported.emplace_back(outcome.error());
            continue;
        }
        // The asset is fetched again after the change, so the result reflects what the database
        // actually stored.
        auto found = fetchAssetsWithLocalIdentifiers({identifier}).firstObject();
        if (found)
            imported.emplace_back(std::move(*found));
        else
            imported.emplace_back(Error{"Photos: " + file.string() + " was imported but is gone"});
    }
    return imported;
}

FetchResult<AssetCollection>
PhotoLibrary::fetchAssetCollections(AssetCollectionType type, AssetCollectionSubtype subtype,
                                    const std::optional<FetchOptions>& options) {
    if (m_unavailable)
        return {};
    auto found =
        m_database->collections(type, subtype, options ? options->predicate : std::nullopt);
    // A database error is printed and gives an empty result.
    if (!found) {
        foundation::consolePrint(found.error().message);
        return {};
    }
    return FetchResult<AssetCollection>(std::move(found).value());
}

FetchResult<Asset> PhotoLibrary::fetchAssets(const AssetCollection& collection,
                                             const std::optional<FetchOptions>& options) {
    if (m_unavailable)
        return {};
    return assetsFrom(m_database->assetsInCollection(collection.localIdentifier(),
                                                     options ? options->predicate : std::nullopt));
}

FetchResult<Asset> PhotoLibrary::fetchAssets(const std::optional<FetchOptions>& options) {
    if (m_unavailable)
        return {};
    return assetsFrom(m_database->allAssets(options ? options->predicate : std::nullopt));
}

FetchResult<Asset>
PhotoLibrary::fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& localIdentifiers) {
    if (m_unavailable)
        return {};
    return assetsFrom(m_database->assetsWithIdentifiers(localIdentifiers));
}

// Each asset's file path is rebuilt from the current originals folder and the stored file name.
FetchResult<Asset> PhotoLibrary::assetsFrom(Result<std::vector<detail::AssetRow>> rows) const {
    if (!rows) {
        foundation::consolePrint(rows.error().message);
        return {};
    }
    std::vector<Asset> assets;
    assets.reserve(rows.value().size());
    for (const auto& row : rows.value())
        assets.emplace_back(row.localIdentifier, row.creationDate, row.pixelWidth, row.pixelHeight,
                            row.mediaType, originalsFolder() / row.fileName);
    return FetchResult<Asset>(std::move(assets));
}

} // namespace photos
