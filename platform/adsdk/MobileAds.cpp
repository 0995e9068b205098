/*
 * Holds the process-wide ad source and sends each creative request to it. The source is built
 * lazily under a mutex. fetchCreative fills the request, adds the advertising identifier only with
 * tracking authorized, and turns an empty ad unit into an error without asking the source.
 */
#include "platform/adsdk/MobileAds.h"

#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/tracking/AdvertisingIdentifier.h"
#include "platform/tracking/TrackingAuthorization.h"

namespace adsdk {

MobileAds& MobileAds::shared() {
    static MobileAds instance;
    return instance;
}

std::shared_ptr<AdSource> MobileAds::adSource() {
    std::lock_guard lock(m_mutex);
    // A null source is rebuilt from configuration here, which is how setAdSource(nullptr) restores
    // the configured one.
    if (!m_source)
        m_source = makeConfiguredAdSource();
    return m_source;
}

void MobileAds::setAdSource(std::shared_ptr<AdSource> source) {
    std::lock_guard lock(m_mutex);
    m_source = std::move(source);
}

void fetchCreative(AdFormat format, const std::string& adUnitID, double width, double height,
                   AdFetchCompletion completion) {
    AdFetch fetch;
    fetch.adUnitID = adUnitID;
    fetch.format = format;
    fetch.width = width;
    fetch.height = height;
    if (tracking::trackingAuthorizationStatus() ==
        tracking::TrackingAuthorizationStatus::authorized)
        fetch.advertisingIdentifier = tracking::advertisingIdentifier();
    // An empty ad unit is answered through an unavailable source carrying an invalid-input error,
    // so the caller still gets its completion.
    if (adUnitID.empty()) {
        UnavailableAdSource(AdError{foundation::ErrorKind::invalidInput,
                                    "Invalid Request: the ad unit identifier is empty."})
            .fetch(fetch, std::move(completion));
        return;
    }
    MobileAds::shared().adSource()->fetch(fetch, std::move(completion));
}

} // namespace adsdk
