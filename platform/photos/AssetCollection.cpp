/*
 * Stores an album's fields and answers the class-level collection fetch by forwarding it to
 * PhotoLibrary::shared().
 */
#include "platform/photos/AssetCollection.h"

#include "platform/photos/PhotoLibrary.h"

namespace photos {

AssetCollection::AssetCollection(std::string localIdentifier,
                                 std::optional<std::string> localizedTitle,
                                 AssetCollectionType type, AssetCollectionSubtype subtype)
    : m_localIdentifier(std::move(localIdentifier)), m_localizedTitle(std::move(localizedTitle)),
      m_type(type), m_subtype(subtype) {
}

// The subtype is forwarded as is, including `any`; matching it against every subtype is done by
// the library.
FetchResult<AssetCollection>
AssetCollection::fetchAssetCollections(AssetCollectionType type, AssetCollectionSubtype subtype,
                                       const std::optional<FetchOptions>& options) {
    return PhotoLibrary::shared()->fetchAssetCollections(type, subtype, options);
}

} // namespace photos
