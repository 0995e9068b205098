/*
 * Keeps camera access as a remembered permission of the photos layer, translating between that
 * layer's statuses and the media ones. Each function ignores its MediaType argument and always
 * uses the camera permission. Limited photo access counts as authorized, so a limited answer
 * grants access.
 */
#include "platform/media/CameraAuthorization.h"

#include "platform/photos/Permissions.h"

namespace media {

namespace {

AuthorizationStatus fromRemembered(photos::AuthorizationStatus status) {
    switch (status) {
    case photos::AuthorizationStatus::notDetermined:
        return AuthorizationStatus::notDetermined;
    case photos::AuthorizationStatus::restricted:
        return AuthorizationStatus::restricted;
    case photos::AuthorizationStatus::denied:
        return AuthorizationStatus::denied;
    case photos::AuthorizationStatus::authorized:
    case photos::AuthorizationStatus::limited:
        return AuthorizationStatus::authorized;
    }
    // Reached only for a value outside the listed enumerators, which is read as not yet asked.
    return AuthorizationStatus::notDetermined;
}

photos::AuthorizationStatus toRemembered(AuthorizationStatus status) {
    switch (status) {
    case AuthorizationStatus::notDetermined:
        return photos::AuthorizationStatus::notDetermined;
    case AuthorizationStatus::restricted:
        return photos::AuthorizationStatus::restricted;
    case AuthorizationStatus::denied:
        return photos::AuthorizationStatus::denied;
    case AuthorizationStatus::authorized:
        return photos::AuthorizationStatus::authorized;
    }
    return photos::AuthorizationStatus::notDetermined;
}

} // namespace

AuthorizationStatus authorizationStatus(MediaType) {
    return fromRemembered(photos::rememberedPermission(photos::PermissionKind::camera));
}

// handler may be empty, in which case it is not called. It is told true only when the answer maps
// to authorized, limited included.
void requestAccess(MediaType, std::function<void(bool granted)> handler) {
    photos::requestPermission(photos::PermissionKind::camera,
                              [handler = std::move(handler)](photos::AuthorizationStatus status) {
                                  if (handler)
                                      handler(fromRemembered(status) ==
                                              AuthorizationStatus::authorized);
                              });
}

void setAuthorizationStatus(MediaType, AuthorizationStatus status) {
    photos::rememberPermission(photos::PermissionKind::camera, toRemembered(status));
}

} // namespace media
