//===- platform/adsdk/InterstitialAd.h - A full-screen ad -------------------===//
//
// An interstitial is loaded for an ad unit with the class-level `load`, whose
// completion gets the ad or an error on the main queue. It is presented once,
// from a root view controller, as a full-screen controller: the creative on
// black, the "Ad" badge, and a close control that counts down
// `closeCountdownSeconds` (on the dispatch clock) before the person may close
// the ad. A tap on the creative records a click and opens the destination.
//
// The full-screen-content delegate (held weakly) hears, on the main queue:
// will present (as the presentation starts), did fail to present (with an
// error), will dismiss (as the person closes it) and did dismiss (once it has
// gone).
//
// `canPresent` refuses, with an error, an ad already presented, a root
// controller whose view is in no window, and one already presenting another
// controller. `present` checks the same and reports a refusal through the
// delegate's did-fail-to-present.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdCreative.h"
#include "platform/adsdk/AdRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace adsdk {

class InterstitialAd;

class FullScreenContentDelegate {
public:
    virtual ~FullScreenContentDelegate() = default;
    virtual void adWillPresentFullScreenContent(InterstitialAd&) {}
    virtual void adDidFailToPresentFullScreenContentWithError(InterstitialAd&, const AdError&) {}
    virtual void adWillDismissFullScreenContent(InterstitialAd&) {}
    virtual void adDidDismissFullScreenContent(InterstitialAd&) {}
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static constexpr double closeCountdownSeconds = 3;

    using LoadCompletion =
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    static void load(const std::string& adUnitID, const Request& request,
                     LoadCompletion completion);

    InterstitialAd(std::string adUnitID, AdCreative creative);

    const std::string& adUnitID() const { return m_adUnitID; }
    const AdCreative& creative() const { return m_creative; }

    std::shared_ptr<FullScreenContentDelegate> fullScreenContentDelegate() const {
        return m_delegate.lock();
    }
    void setFullScreenContentDelegate(std::weak_ptr<FullScreenContentDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    foundation::Result<void> canPresent(const std::shared_ptr<ui::ViewController>& root) const;
    void present(const std::shared_ptr<ui::ViewController>& root);
    bool hasBeenPresented() const { return m_presented; }

    // The person closed the ad (the full-screen controller calls this).
    void close(const std::shared_ptr<ui::ViewController>& presented);

private:
    std::string m_adUnitID;
    AdCreative m_creative;
    std::weak_ptr<FullScreenContentDelegate> m_delegate;
    bool m_presented = false;
    bool m_closing = false;
};

} // namespace adsdk
