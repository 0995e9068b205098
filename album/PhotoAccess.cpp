/*
 * Decides photo-library access: a status that is already known is answered at once on the caller's
 * queue, and an undetermined one asks the system first and answers from its callback.
 */
#include "album/PhotoAccess.h"

#include "platform/photos/PhotoLibrary.h"

void album::decidePhotoLibraryAccess(std::function<void(bool granted)> decided) {
    const auto status = photos::PhotoLibrary::authorizationStatus();
    if (status != photos::AuthorizationStatus::notDetermined) {
        decided(photos::grantsAccess(status));
        return;
    }
    photos::PhotoLibrary::requestAuthorization(
        [decided = std::move(decided)](photos::AuthorizationStatus answer) {
            decided(photos::grantsAccess(answer));
        });
}
