/*
 * Records the changes a block asks for in the change set of the running block. ChangeBlockScope
 * installs that set for the current thread and restores the previous one on exit. Each class-level
 * request function looks up that set, appends itself or the identifiers it names, and hands back
 * the request. Outside a scope, it prints a console line and answers null or does nothing.
 * addAssets touches only its own request, which the change set holds through the same shared
 * pointer.
 */
#include "platform/photos/ChangeRequests.h"

#include "platform/foundation/Console.h"
#include "platform/photos/ChangeSet.h"
#include "platform/photos/LocalIdentifier.h"

namespace photos {

namespace detail {

namespace {
// thread_local, so blocks on different threads never see each other's set. A request made on
// another thread while a block runs finds no set.
thread_local ChangeSet* current = nullptr;
} // namespace

ChangeSet* currentChangeSet() {
    return current;
}

// Saving the previous set lets nested scopes restore the outer one. Because the destructor does
// the restoring, this holds on exceptions as well.
ChangeBlockScope::ChangeBlockScope(ChangeSet& changes) : m_previous(current) {
    current = &changes;
}

ChangeBlockScope::~ChangeBlockScope() {
    current = m_previous;
}

} // namespace detail

namespace {

// The running block's change set; outside a block, a console line naming the
// request that was ignored.
detail::ChangeSet* changeSetFor(const char* request) {
    auto* changes = detail::currentChangeSet();
    if (!changes)
        foundation::consolePrint(std::string("Photos: ") + request +
                                 " was called outside a change block and does nothing");
    return changes;
}

} // namespace

// Each request draws a fresh asset identifier when it is built, and placeholderForCreatedAsset
// answers it.
AssetChangeRequest::AssetChangeRequest(ConstructionKey, Source source)
    : m_source(std::move(source)), m_placeholder(detail::makeAssetIdentifier()) {
}

std::shared_ptr<AssetChangeRequest>
AssetChangeRequest::creationRequestForAsset(graphics::ImagePtr image) {
    auto* changes = changeSetFor("creationRequestForAsset");
    if (!changes)
        return nullptr;
    auto request = std::make_shared<AssetChangeRequest>(ConstructionKey{}, std::move(image));
    // The change set shares this object with the caller, so a setCreationDate made later in the
    // block reaches the recorded request.
    changes->assetCreations.push_back(request);
    return request;
}

std::shared_ptr<AssetChangeRequest>
AssetChangeRequest::creationRequestForAssetFromImage(std::filesystem::path file) {
    auto* changes = changeSetFor("creationRequestForAssetFromImage");
    if (!changes)
        return nullptr;
    auto request = std::make_shared<AssetChangeRequest>(ConstructionKey{}, std::move(file));
    changes->assetCreations.push_back(request);
    return request;
}

void AssetChangeRequest::deleteAssets(const std::vector<Asset>& assets) {
    auto* changes = changeSetFor("deleteAssets");
    if (!changes)
        return;
    // Only the identifiers are recorded. An empty list records nothing, and a repeated asset is
    // recorded twice.
    for (const auto& asset : assets)
        changes->deletedAssets.push_back(asset.localIdentifier());
}

AssetCollectionChangeRequest::AssetCollectionChangeRequest(ConstructionKey,
                                                           std::string collectionIdentifier,
                                                           std::optional<std::string> titleToCreate)
    : m_collectionIdentifier(std::move(collectionIdentifier)),
      m_titleToCreate(std::move(titleToCreate)) {
}

std::shared_ptr<AssetCollectionChangeRequest>
AssetCollectionChangeRequest::creationRequestForAssetCollection(std::string title) {
    auto* changes = changeSetFor("creationRequestForAssetCollection");
    if (!changes)
        return nullptr;
    // A new identifier plus a title marks this request as a creation.
    auto request = std::make_shared<AssetCollectionChangeRequest>(
        ConstructionKey{}, detail::makeCollectionIdentifier(), std::move(title));
    changes->collectionRequests.push_back(request);
    return request;
}

std::shared_ptr<AssetCollectionChangeRequest>
AssetCollectionChangeRequest::changeRequest(const AssetCollection& collection) {
    auto* changes = changeSetFor("changeRequest(for: collection)");
    if (!changes)
        return nullptr;
    // An existing identifier with no title marks a change, so this request has no placeholder.
    auto request = std::make_shared<AssetCollectionChangeRequest>(
        ConstructionKey{}, collection.localIdentifier(), std::nullopt);
    changes->collectionRequests.push_back(request);
    return request;
}

void AssetCollectionChangeRequest::deleteAssetCollections(
    const std::vector<AssetCollection>& collections) {
    auto* changes = changeSetFor("deleteAssetCollections");
    if (!changes)
        return;
    for (const auto& collection : collections)
        changes->deletedCollections.push_back(collection.localIdentifier());
}

std::optional<ObjectPlaceholder>
AssetCollectionChangeRequest::placeholderForCreatedAssetCollection() const {
    // The title decides whether there is a placeholder, because only creation requests carry one.
    if (!m_titleToCreate)
        return std::nullopt;
    return ObjectPlaceholder(m_collectionIdentifier);
}

// No change set is needed here: identifiers are appended to this request only, duplicates
// included, whether or not a block is running.
void AssetCollectionChangeRequest::addAssets(const std::vector<ObjectPlaceholder>& placeholders) {
    for (const auto& placeholder : placeholders)
        m_addedAssets.push_back(placeholder.localIdentifier());
}

void AssetCollectionChangeRequest::addAssets(const std::vector<Asset>& assets) {
    for (const auto& asset : assets)
        m_addedAssets.push_back(asset.localIdentifier());
}

} // namespace photos
