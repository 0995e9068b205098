/*
 * Asks the platform for tracking permission and logs the advertising identifier when it may be
 * read; on an older system it logs at once without asking.
 */
#include "ads/AdmodTrackingPermission.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Device.h"
#include "platform/tracking/AdvertisingIdentifier.h"
#include "platform/tracking/TrackingAuthorization.h"

void AdmodTrackingPermission::requestPermission() {
    // Systems before 14.5 hand out the identifier without asking.
    if (!foundation::Device::isSystemVersionAtLeast(14, 5)) {
        foundation::consolePrint("** IDFA: " + tracking::advertisingIdentifier());
        return;
    }
    tracking::requestTrackingAuthorization([](tracking::TrackingAuthorizationStatus status) {
        // No queue is assumed for the callback, so the log runs on the main queue; a denied or
        // undecided answer logs nothing.
        dispatch::mainQueue().async([status] {
            if (status == tracking::TrackingAuthorizationStatus::authorized)
                foundation::consolePrint("** IDFA: " + tracking::advertisingIdentifier());
        });
    });
}
