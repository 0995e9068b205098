/*
 * Answers camera and photo-library access requests, passing each verdict through onMainQueue so
 * callers always hear back asynchronously on the main queue.
 */
#include "app/AccessChecks.h"

#include "album/PhotoAccess.h"
#include "platform/dispatch/Queue.h"
#include "platform/media/CameraAuthorization.h"

namespace {

std::function<void(bool)> onMainQueue(std::function<void(bool)> decided) {
    // Each call posts a new block, so even a status known up front is delivered after the caller
    // returns.
    return [decided = std::move(decided)](bool granted) {
        dispatch::mainQueue().async([decided, granted] { decided(granted); });
    };
}

} // namespace

void app::checkCameraAccess(std::function<void(bool granted)> decided) {
    auto deliver = onMainQueue(std::move(decided));
    switch (media::authorizationStatus(media::MediaType::video)) {
    case media::AuthorizationStatus::authorized:
        deliver(true);
        return;
    case media::AuthorizationStatus::denied:
    case media::AuthorizationStatus::restricted:
        deliver(false);
        return;
    case media::AuthorizationStatus::notDetermined:
        // The system's answer arrives on its own queue; deliver moves it to the main queue.
        media::requestAccess(media::MediaType::video, std::move(deliver));
        return;
    }
}

void app::checkPhotoLibraryAccess(std::function<void(bool granted)> decided) {
    album::decidePhotoLibraryAccess(onMainQueue(std::move(decided)));
}
