//===- platform/photos/ChangeRequests.h - What a change block asks for ------===//
//
// Inside a change block (PhotoLibrary::performChanges) the program describes
// the changes it wants by making requests; the library carries them out after
// the block returns, all in one transaction, or none of them:
//
//     library->performChanges([&] {
//         auto album = AssetCollectionChangeRequest::creationRequestForAssetCollection("Trips");
//         auto photo = AssetChangeRequest::creationRequestForAsset(image);
//         album->addAssets({*photo->placeholderForCreatedAsset()});
//     }, completion);
//
// A placeholder stands for an object that does not exist yet: its local
// identifier is the one the created object will have, so it can be added to an
// album in the same block and looked up once the change has succeeded.
//
// Order within one change: creations first, then additions to albums, then
// deletions. Requests made outside a change block do nothing: the class-level
// functions answer null and say so on the console.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace photos {

class ObjectPlaceholder {
public:
    explicit ObjectPlaceholder(std::string localIdentifier)
        : m_localIdentifier(std::move(localIdentifier)) {}
    const std::string& localIdentifier() const { return m_localIdentifier; }

private:
    std::string m_localIdentifier;
};

class AssetChangeRequest {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // Where a new asset's picture comes from: pixels to be encoded, or a file
    // whose bytes are kept as they are.
    using Source = std::variant<graphics::ImagePtr, std::filesystem::path>;

    // A new photo made from `image`, created now.
    static std::shared_ptr<AssetChangeRequest> creationRequestForAsset(graphics::ImagePtr image);
    // A new photo whose original is a copy of the picture file at `file`, dated by
    // its EXIF DateTimeOriginal when it has one, else by the file's modification time.
    static std::shared_ptr<AssetChangeRequest>
    creationRequestForAssetFromImage(std::filesystem::path file);
    // Removes the assets from the library and from every album.
    static void deleteAssets(const std::vector<Asset>& assets);

    AssetChangeRequest(ConstructionKey, Source source);

    std::optional<ObjectPlaceholder> placeholderForCreatedAsset() const { return m_placeholder; }
    // Replaces the creation date the library would choose.
    void setCreationDate(std::optional<Date> date) { m_creationDate = date; }

    const Source& source() const { return m_source; }
    const std::optional<Date>& creationDate() const { return m_creationDate; }

private:
    Source m_source;
    ObjectPlaceholder m_placeholder;
    std::optional<Date> m_creationDate;
};

class AssetCollectionChangeRequest {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // A new regular album titled `title`.
    static std::shared_ptr<AssetCollectionChangeRequest>
    creationRequestForAssetCollection(std::string title);
    // Changes to an existing album; the change fails when the album is gone by then.
    static std::shared_ptr<AssetCollectionChangeRequest>
    changeRequest(const AssetCollection& collection);
    static void deleteAssetCollections(const std::vector<AssetCollection>& collections);

    AssetCollectionChangeRequest(ConstructionKey, std::string collectionIdentifier,
                                 std::optional<std::string> titleToCreate);

    // Only a creation request has one.
    std::optional<ObjectPlaceholder> placeholderForCreatedAssetCollection() const;

    // Appends the assets to the album's end; assets already in it stay where they
    // are. The change fails when one of them does not exist by then.
    void addAssets(const std::vector<ObjectPlaceholder>& placeholders);
    void addAssets(const std::vector<Asset>& assets);

    const std::string& collectionIdentifier() const { return m_collectionIdentifier; }
    const std::optional<std::string>& titleToCreate() const { return m_titleToCreate; }
    const std::vector<std::string>& addedAssetIdentifiers() const { return m_addedAssets; }

private:
    std::string m_collectionIdentifier;
    std::optional<std::string> m_titleToCreate;
    std::vector<std::string> m_addedAssets;
};

} // namespace photos
