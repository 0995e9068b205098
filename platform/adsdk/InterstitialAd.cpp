/*
 * Loads an interstitial by fetching a creative sized to the main screen and wrapping it in an
 * InterstitialAd. The ad is presented at most once over a root controller, and each stage is
 * reported to the weakly held delegate. `canPresent` holds the checks, and `present` repeats them
 * before marking the ad used and presenting it. `close`, called from the full-screen controller,
 * dismisses it and reports will-dismiss and did-dismiss.
 */
#include "platform/adsdk/InterstitialAd.h"

#include "platform/adsdk/InterstitialViewController.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/ViewController.h"

namespace adsdk {

void InterstitialAd::load(const std::string& adUnitID, const Request&, LoadCompletion completion) {
    // The fetch uses the main screen's size at load time; the request's contents are not used.
    const auto screen = ui::Screen::main().bounds().size;
    fetchCreative(
        AdFormat::interstitial, adUnitID, screen.width, screen.height,
        [adUnitID, completion = std::move(completion)](foundation::Result<AdCreative> creative) {
            // With no completion, the fetched result is dropped.
            if (!completion)
                return;
            if (!creative) {
                completion(nullptr, creative.error());
                return;
            }
            completion(std::make_shared<InterstitialAd>(adUnitID, std::move(creative).value()),
                       std::nullopt);
        });
}

InterstitialAd::InterstitialAd(std::string adUnitID, AdCreative creative)
    : m_adUnitID(std::move(adUnitID)), m_creative(std::move(creative)) {
}

foundation::Result<void>
InterstitialAd::canPresent(const std::shared_ptr<ui::ViewController>& root) const {
    using foundation::Error;
    using foundation::ErrorKind;
    if (m_presented)
        return Error{ErrorKind::invalidInput, "Ad has already been used."};
    // A null root, or one whose view is not loaded, counts as not in a window. The checks run in
    // order, so a used ad reports "already been used" first.
    const auto view = root ? root->viewIfLoaded() : nullptr;
    if (!view || !view->window())
        return Error{ErrorKind::invalidInput,
                     "The root view controller is not in a window; the ad cannot be presented."};
    if (root->presentedViewController())
        return Error{ErrorKind::invalidInput,
                     "The root view controller is already presenting another view controller."};
    return {};
}

void InterstitialAd::present(const std::shared_ptr<ui::ViewController>& root) {
    // `shared_from_this` needs the ad owned by a shared_ptr, as `load` gives; `self` keeps it
    // alive through the delegate calls.
    auto self = shared_from_this();
    if (auto allowed = canPresent(root); !allowed) {
        if (const auto delegate = fullScreenContentDelegate())
            delegate->adDidFailToPresentFullScreenContentWithError(*self, allowed.error());
        return;
    }
    // This is set before the delegate hears will-present, so a second `present`, even from inside
    // that call, is refused.
    m_presented = true;
    if (const auto delegate = fullScreenContentDelegate())
        delegate->adWillPresentFullScreenContent(*self);
    root->present(std::make_shared<InterstitialViewController>(self), true);
}

void InterstitialAd::close(const std::shared_ptr<ui::ViewController>& presented) {
    // `close` takes effect once; later calls, such as a second tap while the dismissal is under
    // way, are ignored. A null controller is ignored without setting the flag.
    if (m_closing || !presented)
        return;
    m_closing = true;
    auto self = shared_from_this();
    if (const auto delegate = fullScreenContentDelegate())
        delegate->adWillDismissFullScreenContent(*self);
    // Did-dismiss runs in the dismissal's completion, once the controller has gone; the captured
    // `self` keeps the ad alive until then.
    presented->dismiss(true, [self] {
        if (const auto delegate = self->fullScreenContentDelegate())
            delegate->adDidDismissFullScreenContent(*self);
    });
}

} // namespace adsdk
