/*
 * Runs one native-ad fetch per load and turns its answer into a NativeAd or an error for the
 * delegate. It counts outstanding loads for isLoading.
 */
#include "platform/adsdk/AdLoader.h"

#include "platform/adsdk/MobileAds.h"
#include "platform/ui/app/Screen.h"

#include <algorithm>

namespace adsdk {

AdLoader::AdLoader(std::string adUnitID, std::weak_ptr<ui::ViewController> rootViewController,
                   std::vector<AdLoaderAdType> adTypes, std::vector<AdLoaderOptions>)
    : m_adUnitID(std::move(adUnitID)), m_rootViewController(std::move(rootViewController)),
      m_adTypes(std::move(adTypes)) {
}

// The Request is not read. The loader must be owned by a shared_ptr, because shared_from_this
// needs one.
void AdLoader::load(const Request&) {
    ++m_pending;
    const auto screen = ui::Screen::main().bounds().size;
    std::weak_ptr<AdLoader> weak = shared_from_this();
    auto answer = [weak](foundation::Result<AdCreative> creative) {
        const auto self = weak.lock();
        if (!self)
            return;
        // The count drops even when no delegate is set, so isLoading still turns false.
        --self->m_pending;
        const auto delegate = self->delegate();
        if (!delegate)
            return;
        if (!creative) {
            delegate->adLoaderDidFailToReceiveAdWithError(*self, creative.error());
            return;
        }
        auto ad =
            std::make_shared<NativeAd>(std::move(creative).value(), self->m_rootViewController);
        delegate->adLoaderDidReceiveNativeAd(*self, ad);
    };
    // A loader whose types lack native still answers through a failing source. The error therefore
    // arrives on the main queue after load returns, as a fetched answer would.
    if (std::ranges::find(m_adTypes, AdLoaderAdType::native) == m_adTypes.end()) {
        UnavailableAdSource(AdError{foundation::ErrorKind::invalidInput,
                                    "Invalid Request: the loader asks for no ad type."})
            .fetch({}, std::move(answer));
        return;
    }
    fetchCreative(AdFormat::native, m_adUnitID, screen.width, screen.height, std::move(answer));
}

} // namespace adsdk
