#include "album/PhotoAccess.h"

#include "platform/photos/PhotoLibrary.h"

void decidePhotoLibraryAccess(std::function<void(bool granted)> decided) {
    using photos::AuthorizationStatus;
    switch (photos::PhotoLibrary::authorizationStatus()) {
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
        decided(false);
        return;
    case AuthorizationStatus::notDetermined:
        // Only a full grant counts when the person answers now; limited is refused.
        photos::PhotoLibrary::requestAuthorization(
            [decided = std::move(decided)](AuthorizationStatus answer) {
                decided(answer == AuthorizationStatus::authorized);
            });
        return;
    default:
        decided(true);
        return;
    }
}
