/*
 * Saves pictures into the application's own photo album, deletes library assets and shares
 * pictures. A save goes from the access check to the main queue, then either shows the access
 * alert, or looks the album up and caches it, or creates it through createAlbum; addImage then
 * adds the picture inside a library change. Library changes report through their completion
 * handlers, and the outcome reaches the caller as one Bool. The cached collection sits behind a
 * mutex, since it is written on the main queue and on the library's queue and read inside change
 * blocks.
 */
#include "album/CustomPhotoAlbum.h"

#include "album/PhotoAccess.h"
#include "common/AlertController.h"
#include "common/AppConfiguration.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/PresentationController.h"

CustomPhotoAlbum& CustomPhotoAlbum::shared() {
    // A function-local static: built once, on first use, and shared by every caller.
    static CustomPhotoAlbum instance;
    return instance;
}

const std::string& CustomPhotoAlbum::albumName() {
    // Copied once; a later change to the configured name is never seen.
    static const std::string name = AppConfiguration::shared().appName;
    return name;
}

std::optional<photos::AssetCollection> CustomPhotoAlbum::assetCollection() const {
    std::lock_guard lock(m_mutex);
    return m_assetCollection;
}

void CustomPhotoAlbum::setAssetCollection(std::optional<photos::AssetCollection> album) {
    std::lock_guard lock(m_mutex);
    m_assetCollection = std::move(album);
}

void CustomPhotoAlbum::save(graphics::ImagePtr image, Completion completion) {
    album::decidePhotoLibraryAccess(
        [this, image = std::move(image), completion = std::move(completion)](bool granted) mutable {
            // The alert and the album lookup run on the main queue, whichever queue the access
            // answer came on.
            dispatch::mainQueue().async([this, granted, image = std::move(image),
                                         completion = std::move(completion)]() mutable {
                if (!granted) {
                    AlertController::showAlert("Request Photo Access",
                                               "To save your image, please allow photo access!",
                                               [this, completion] {
                                                   completion(false);
                                                   openAppSettings();
                                               });
                    return;
                }
                if (auto album = fetchAlbum()) {
                    // Cached before adding because addImage's change block reads the cache and
                    // adds nothing without it.
                    setAssetCollection(std::move(album));
                    addImage(std::move(image), std::move(completion));
                    return;
                }
                createAlbum([this, image = std::move(image),
                             completion = std::move(completion)](bool created) mutable {
                    if (created)
                        addImage(std::move(image), std::move(completion));
                    else
                        completion(false);
                });
            });
        });
}

std::optional<photos::AssetCollection> CustomPhotoAlbum::fetchAlbum() {
    photos::FetchOptions options;
    options.predicate = photos::Predicate::withFormat("title = %@", {albumName()});
    const auto albums = photos::PhotoLibrary::shared()->fetchAssetCollections(
        photos::AssetCollectionType::album, photos::AssetCollectionSubtype::albumRegular, options);
    return albums.firstObject();
}

void CustomPhotoAlbum::createAlbum(Completion completion) {
    photos::PhotoLibrary::shared()->performChanges(
        [this] {
            // Changes run one at a time, so a save that started alongside this one and
            // created the album already is seen here, and no second album is made.
            if (!fetchAlbum())
                photos::AssetCollectionChangeRequest::creationRequestForAssetCollection(
                    albumName());
        },
        [this, completion = std::move(completion)](bool success, const auto&) {
            if (!success) {
                completion(false);
                return;
            }
            // The change block only queues a creation request, so the new album is looked up again
            // afterwards; the caller learns whether that lookup found it.
            setAssetCollection(fetchAlbum());
            completion(assetCollection().has_value());
        });
}

void CustomPhotoAlbum::addImage(graphics::ImagePtr image, Completion completion) {
    // Shared between the change block and the completion handler, which are separate closures; it
    // becomes true only once the picture has been queued for the album.
    auto added = std::make_shared<bool>(false);
    photos::PhotoLibrary::shared()->performChanges(
        [this, image = std::move(image), added] {
            const auto album = assetCollection();
            if (!album)
                return;
            // The placeholder lets the asset being created be added to the album within the same
            // change.
            const auto creation = photos::AssetChangeRequest::creationRequestForAsset(image);
            const auto placeholder = creation->placeholderForCreatedAsset();
            if (!placeholder)
                return;
            photos::AssetCollectionChangeRequest::changeRequest(*album)->addAssets({*placeholder});
            *added = true;
        },
        [completion = std::move(completion), added](bool success, const auto&) {
            // A change that succeeded without adding anything (no cached album, no placeholder)
            // still reports false.
            completion(success && *added);
        });
}

void CustomPhotoAlbum::deleteAsset(const photos::Asset& asset, Completion completion) {
    photos::PhotoLibrary::shared()->performChanges(
        [asset] { photos::AssetChangeRequest::deleteAssets({asset}); },
        [completion = std::move(completion)](bool success,
                                             const std::optional<foundation::Error>& error) {
            // An error takes precedence over the success flag; it is logged and reported as false.
            if (error) {
                foundation::consolePrint("Delete asset failed, error detail: " + error->message);
                completion(false);
                return;
            }
            completion(success);
        });
}

void CustomPhotoAlbum::shareImages(const std::vector<graphics::ImagePtr>& images,
                                   const std::shared_ptr<ui::ViewController>& presenter) {
    // Each picture becomes one activity item, in the given order.
    std::vector<ui::ActivityItem> items(images.begin(), images.end());
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::move(items), std::vector<std::shared_ptr<ui::Activity>>{});
    // When the sheet is shown as a popover it is anchored to the presenter's view.
    if (auto popover = sheet->popoverPresentationController())
        popover->setSourceView(presenter->view());
    // These system activities are not offered in the sheet.
    sheet->setExcludedActivityTypes(
        {ui::activityType::airDrop, ui::activityType::postToFacebook, ui::activityType::mail,
         ui::activityType::message, ui::activityType::markupAsPDF,
         ui::activityType::saveToCameraRoll, ui::activityType::postToFlickr});
    presenter->present(sheet, true);
}

void CustomPhotoAlbum::openAppSettings() {
    const auto url = foundation::Url::parse(ui::Application::openSettingsURLString);
    if (!url)
        return;
    auto& application = ui::Application::shared();
    // Opens Settings only when the link parses and the application reports it can open it;
    // otherwise nothing happens.
    if (application.canOpenURL(*url))
        application.open(*url, {}, {});
}
