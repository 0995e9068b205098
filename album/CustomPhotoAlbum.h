//===- album/CustomPhotoAlbum.h - The application's album ------------------===//
//
// The one door to the application's own album in the photo library: every editor
// saves through it, the paging viewer deletes through it, and the result screen
// and the image viewers share through it. The album is a regular album titled
// with the application's name; a save that does not find it creates it.
//
// Access is checked before every save (album/PhotoAccess.h): restricted or
// denied is refused; an undetermined status is asked for; full or limited
// access, known before or answered now, goes ahead. A refused save shows the "Request Photo Access"
// alert; its OK reports false and then opens the application's Settings page.
//
// Every outcome is one Bool. A save reports on the photo library's queue, except
// a refused one, which reports on the main queue from the alert's OK; a delete
// always reports on the photo library's queue. Callers move to the main queue
// themselves.
//
// Two saves that start together never make two albums: the album is looked up
// again inside the change that would create it, and changes run one at a time.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

class CustomPhotoAlbum {
public:
    using Completion = std::function<void(bool)>;

    static CustomPhotoAlbum& shared();
    // The album's title: the application's name, read once.
    static const std::string& albumName();

    // Main queue only.
    void save(graphics::ImagePtr image, Completion completion);
    // Deletes the asset from the library, not only from the album.
    void deleteAsset(const photos::Asset& asset, Completion completion);
    // Presents the share sheet with the pictures from `presenter`, animated.
    void shareImages(const std::vector<graphics::ImagePtr>& images,
                     const std::shared_ptr<ui::ViewController>& presenter);

    // The album last found or created.
    std::optional<photos::AssetCollection> assetCollection() const;

private:
    CustomPhotoAlbum() = default;

    std::optional<photos::AssetCollection> fetchAlbum();
    void createAlbum(Completion completion);
    void addImage(graphics::ImagePtr image, Completion completion);
    void openAppSettings();
    void setAssetCollection(std::optional<photos::AssetCollection> album);

    // Written on the main queue (album found) and on the library's queue (album
    // created), read inside change blocks.
    mutable std::mutex m_mutex;
    std::optional<photos::AssetCollection> m_assetCollection;
};
