/*
 * Makes a failing source deliver its stored error later on the main queue, never inside fetch.
 */
#include "platform/adsdk/AdSource.h"

#include "platform/dispatch/Queue.h"

namespace adsdk {

void UnavailableAdSource::fetch(const AdFetch&, AdFetchCompletion completion) {
    dispatch::mainQueue().async(
        [error = m_error, completion = std::move(completion)] { completion(error); });
}

} // namespace adsdk
