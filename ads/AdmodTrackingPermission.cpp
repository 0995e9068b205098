#include "ads/AdmodTrackingPermission.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/tracking/AdvertisingIdentifier.h"
#include "platform/tracking/TrackingAuthorization.h"

// The platform here always has the tracking request, so the branch for systems
// without it has no place.
void AdmodTrackingPermission::requestPermission() {
    tracking::requestTrackingAuthorization([](tracking::TrackingAuthorizationStatus status) {
        dispatch::mainQueue().async([status] {
            if (status == tracking::TrackingAuthorizationStatus::authorized)
                foundation::consolePrint("** IDFA: " + tracking::advertisingIdentifier());
        });
    });
}
