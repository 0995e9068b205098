#include "platform/photos/PhotoLibrary.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/photos/ChangeSet.h"
#include "platform/photos/FolderLock.h"
#include "platform/photos/LibraryDatabase.h"
#include "platform/photos/LocalIdentifier.h"
#include "platform/photos/Originals.h"
#include "platform/photos/Permissions.h"

#include <mutex>
#include <set>

namespace photos {

namespace {

using foundation::Error;
using foundation::Result;

std::mutex sharedMutex;
std::shared_ptr<PhotoLibrary> sharedLibrary;

foundation::Result<detail::PreparedOriginal> prepare(const AssetChangeRequest& request) {
    if (const auto* image = std::get_if<graphics::ImagePtr>(&request.source()))
        return detail::originalFromImage(*image);
    return detail::originalFromFile(std::get<std::filesystem::path>(request.source()));
}

// Removes the files written for a change that did not happen.
class WrittenOriginals {
public:
    WrittenOriginals() = default;
    WrittenOriginals(const WrittenOriginals&) = delete;
    WrittenOriginals& operator=(const WrittenOriginals&) = delete;
    ~WrittenOriginals() {
        std::error_code ignored;
        for (const auto& path : m_paths)
            std::filesystem::remove(path, ignored);
    }
    void add(std::filesystem::path path) { m_paths.push_back(std::move(path)); }
    void keep() { m_paths.clear(); }

private:
    std::vector<std::filesystem::path> m_paths;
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

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
    const auto folder = foundation::homeDirectory() / "Photos";
    std::lock_guard lock(sharedMutex);
    if (!sharedLibrary || sharedLibrary->folder() != folder)
        sharedLibrary = open(folder);
    return sharedLibrary;
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::open(const std::filesystem::path& folder) {
    return std::make_shared<PhotoLibrary>(ConstructionKey{}, folder);
}

PhotoLibrary::PhotoLibrary(ConstructionKey, std::filesystem::path folder)
    : m_folder(std::move(folder)), m_queue(dispatch::makeSerialQueue("photos.library")) {
    std::error_code error;
    std::filesystem::create_directories(originalsFolder(), error);
    if (error) {
        m_unavailable = Error{"Photos: cannot make the library folder " +
                              originalsFolder().string() + ": " + error.message()};
        foundation::consolePrint(m_unavailable->message);
        return;
    }
    m_lock = std::make_unique<detail::FolderLock>(m_folder / ".lock");
    auto database = detail::LibraryDatabase::open(databaseFile());
    if (!database) {
        m_unavailable = database.error();
        foundation::consolePrint(m_unavailable->message);
        return;
    }
    m_database = std::move(database).value();
    if (m_lock->wasAlone()) {
        if (auto names = m_database->fileNames())
            detail::sweepOriginals(originalsFolder(), std::set<std::string>(names.value().begin(),
                                                                            names.value().end()));
    }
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
            const auto outcome = self->runChangeBlock(block);
            if (!completion)
                return;
            if (outcome)
                completion(true, std::nullopt);
            else
                completion(false, outcome.error());
        });
}

Result<void> PhotoLibrary::performChangesAndWait(ChangeBlock block) {
    Result<void> outcome;
    m_queue->sync([&] { outcome = runChangeBlock(block); });
    return outcome;
}

Result<void> PhotoLibrary::runChangeBlock(const ChangeBlock& block) {
    detail::ChangeSet changes;
    {
        detail::ChangeBlockScope scope(changes);
        if (block)
            block();
    }
    return applyChanges(changes);
}

Result<void> PhotoLibrary::applyChanges(const detail::ChangeSet& changes) {
    if (m_unavailable)
        return *m_unavailable;
    detail::DatabaseChanges rows;
    WrittenOriginals written;
    for (const auto& request : changes.assetCreations) {
        auto original = prepare(*request);
        if (!original)
            return original.error();
        const auto identifier = request->placeholderForCreatedAsset()->localIdentifier();
        const auto fileName =
            std::string(detail::uuidOf(identifier)) + "." + original.value().extension;
        const auto path = originalsFolder() / fileName;
        if (auto saved = foundation::writeAtomically(path, original.value().bytes); !saved)
            return Error{"Photos: cannot save a picture: " + saved.error().message};
        written.add(path);
        rows.createdAssets.push_back(
            {identifier,
             request->creationDate()
                 ? request->creationDate()
                 : original.value().creationDate.value_or(std::chrono::system_clock::now()),
             original.value().pixelWidth, original.value().pixelHeight, AssetMediaType::image,
             fileName});
    }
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

    auto applied = m_database->apply(rows);
    if (!applied)
        return applied.error();
    written.keep();
    std::error_code ignored;
    for (const auto& fileName : applied.value())
        std::filesystem::remove(originalsFolder() / fileName, ignored);
    return {};
}

std::vector<Result<Asset>>
PhotoLibrary::importFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<Result<Asset>> imported;
    for (const auto& file : files) {
        std::string identifier;
        const auto outcome = performChangesAndWait([&] {
            identifier = AssetChangeRequest::creationRequestForAssetFromImage(file)
                             ->placeholderForCreatedAsset()
                             ->localIdentifier();
        });
        if (!outcome) {
            imported.emplace_back(outcome.error());
            continue;
        }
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
