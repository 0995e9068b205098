//===- platform/photos/Asset.h - A picture in the photo library ------------===//
//
// An `Asset` is a record of one item of the library as a fetch found it: its
// local identifier (stable for the item's life, the same across runs), its
// creation date, its upright size in pixels, its media type and where its
// original file is. Two records of the same item compare equal, whatever else
// changed in between.
//
// The class-level fetches read the shared library (PhotoLibrary::shared()).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/FetchOptions.h"
#include "platform/photos/FetchResult.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace photos {

using Date = std::chrono::system_clock::time_point;

// Numbered as the phone platform numbers them.
enum class AssetMediaType { unknown = 0, image = 1, video = 2, audio = 3 };

class AssetCollection;

class Asset {
public:
    Asset(std::string localIdentifier, std::optional<Date> creationDate, int pixelWidth,
          int pixelHeight, AssetMediaType mediaType, std::filesystem::path originalFile);

    const std::string& localIdentifier() const { return m_localIdentifier; }
    // Absent when the library does not know when the picture was made.
    const std::optional<Date>& creationDate() const { return m_creationDate; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    AssetMediaType mediaType() const { return m_mediaType; }
    const std::filesystem::path& originalFile() const { return m_originalFile; }

    // The assets of `collection`, in the collection's order.
    static FetchResult<Asset> fetchAssets(const AssetCollection& collection,
                                          const std::optional<FetchOptions>& options = {});
    // Every asset of the library, oldest first.
    static FetchResult<Asset> fetchAssets(const std::optional<FetchOptions>& options = {});
    // The assets with these identifiers that still exist, in the order given.
    static FetchResult<Asset>
    fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& localIdentifiers);

    friend bool operator==(const Asset& a, const Asset& b) {
        return a.m_localIdentifier == b.m_localIdentifier;
    }

private:
    std::string m_localIdentifier;
    std::optional<Date> m_creationDate;
    int m_pixelWidth;
    int m_pixelHeight;
    AssetMediaType m_mediaType;
    std::filesystem::path m_originalFile;
};

} // namespace photos
