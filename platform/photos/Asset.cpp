/*
 * Stores one library item's fields, and answers the class-level asset fetches by forwarding them
 * to PhotoLibrary::shared(), which holds the actual data.
 */
#include "platform/photos/Asset.h"

#include "platform/photos/AssetCollection.h"
#include "platform/photos/PhotoLibrary.h"

namespace photos {

// The values are stored as given, with no checks on the identifier or the sizes.
Asset::Asset(std::string localIdentifier, std::optional<Date> creationDate, int pixelWidth,
             int pixelHeight, AssetMediaType mediaType, std::filesystem::path originalFile)
    : m_localIdentifier(std::move(localIdentifier)), m_creationDate(creationDate),
      m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight), m_mediaType(mediaType),
      m_originalFile(std::move(originalFile)) {
}

FetchResult<Asset> Asset::fetchAssets(const AssetCollection& collection,
                                      const std::optional<FetchOptions>& options) {
    return PhotoLibrary::shared()->fetchAssets(collection, options);
}

FetchResult<Asset> Asset::fetchAssets(const std::optional<FetchOptions>& options) {
    return PhotoLibrary::shared()->fetchAssets(options);
}

// The identifiers are passed through unchanged; dropping missing ones and keeping the given order
// is left to the library.
FetchResult<Asset>
Asset::fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& localIdentifiers) {
    return PhotoLibrary::shared()->fetchAssetsWithLocalIdentifiers(localIdentifiers);
}

} // namespace photos
