//===- platform/photos/AssetCollection.h - An album of the photo library ---===//
//
// An `AssetCollection` is a record of one album as a fetch found it. Albums the
// person makes are of type `album` and subtype `albumRegular`; several may share
// a title, and fetches answer them in the order they were created.
//
// The class-level fetch reads the shared library (PhotoLibrary::shared()).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/FetchOptions.h"
#include "platform/photos/FetchResult.h"

#include <climits>
#include <optional>
#include <string>

namespace photos {

// Numbered as the phone platform numbers them.
enum class AssetCollectionType { album = 1, smartAlbum = 2, moment = 3 };
enum class AssetCollectionSubtype { albumRegular = 2, any = INT_MAX };

class AssetCollection {
public:
    AssetCollection(std::string localIdentifier, std::optional<std::string> localizedTitle,
                    AssetCollectionType type, AssetCollectionSubtype subtype);

    const std::string& localIdentifier() const { return m_localIdentifier; }
    // The title as the person reads it; albums keep the title they were given.
    const std::optional<std::string>& localizedTitle() const { return m_localizedTitle; }
    AssetCollectionType assetCollectionType() const { return m_type; }
    AssetCollectionSubtype assetCollectionSubtype() const { return m_subtype; }

    // The collections of `type` and `subtype` (`any` matches every subtype) that
    // the options' predicate accepts, oldest first.
    static FetchResult<AssetCollection>
    fetchAssetCollections(AssetCollectionType type, AssetCollectionSubtype subtype,
                          const std::optional<FetchOptions>& options = {});

    friend bool operator==(const AssetCollection& a, const AssetCollection& b) {
        return a.m_localIdentifier == b.m_localIdentifier;
    }

private:
    std::string m_localIdentifier;
    std::optional<std::string> m_localizedTitle;
    AssetCollectionType m_type;
    AssetCollectionSubtype m_subtype;
};

} // namespace photos
