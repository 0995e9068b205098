/*
 * Loads one banner into a screen's container and reports each stage to the observer. make() sizes
 * the banner from the container and makes this object its delegate, and loadAd() starts the
 * request. The SDK then calls either the receive path, which places the banner and fades it in, or
 * the failure path, which collapses the container. The impression and screen callbacks only log,
 * set a flag or forward.
 */
#include "ads/AdsBanner.h"

#include "ads/AdUnitIdentifiers.h"
#include "ads/AdmodConfiguration.h"
#include "ads/ContainerCollapse.h"
#include "platform/foundation/Console.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"

std::shared_ptr<AdsBanner> AdsBanner::make(std::shared_ptr<ui::ViewController> rootViewController,
                                           std::shared_ptr<ui::View> containerView) {
    auto banner = std::make_shared<AdsBanner>();
    banner->containerView = std::move(containerView);
    banner->currentViewController = std::move(rootViewController);
    // Without a container the size is computed from a height of 0.
    const double height = banner->containerView ? banner->containerView->bounds().height() : 0;
    banner->bannerView =
        std::make_shared<adsdk::BannerView>(adsdk::portraitAnchoredAdaptiveBannerAdSize(height));
    banner->bannerView->setDelegate(banner);
    return banner;
}

void AdsBanner::loadAd() {
    // The switch is read at each load, so its value at load time decides whether anything is
    // requested.
    if (!AdmodConfiguration::shared().allowShowAds()) {
        if (containerView)
            containerView->setHidden(true);
        return;
    }
    if (!bannerView) {
        if (observer)
            observer->adsBannerNotInitialised("** bannerView initialize Failed!", 0);
        return;
    }
    // The unit, the screen and the request are set in this order before the load, and every call
    // reuses the same banner view.
    bannerView->setAdUnitID(bannerAdUnitIdentifier);
    bannerView->setRootViewController(currentViewController);
    bannerView->load(adsdk::Request{});
}

void AdsBanner::bannerViewDidReceiveAd(const std::shared_ptr<adsdk::BannerView>& banner) {
    handleReceivedBanner(banner);
}

void AdsBanner::handleReceivedBanner(const std::shared_ptr<adsdk::BannerView>& banner) {
    foundation::consolePrint("bannerView bannerViewDidReceiveAd(_:)");
    // The received view replaces the stored one even when no container is left to show it.
    bannerView = banner;
    if (!containerView || !banner)
        return;
    containerView->addSubview(banner);
    banner->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Only the position is constrained (bottom on the safe area, centred), so the banner keeps its
    // own size.
    const auto bottom = banner->bottomAnchor().constraintEqualTo(
        containerView->safeAreaLayoutGuide()->bottomAnchor());
    const auto centre = banner->centerXAnchor().constraintEqualTo(containerView->centerXAnchor());
    ui::LayoutConstraint::activate({bottom, centre});

    containerView->setHidden(false);
    // Starts invisible so that the half-second animation fades it from 0 to 1 after the container
    // is unhidden.
    banner->setAlpha(0);
    ui::animate(0.5, [banner] { banner->setAlpha(1); });
    if (observer)
        observer->adsBannerDidReceiveAd();
}

void AdsBanner::bannerViewDidFailToReceiveAdWithError(adsdk::BannerView&,
                                                      const adsdk::AdError& error) {
    foundation::consolePrint("bannerView bannerView(_:didFailToReceiveAdWithError:): " +
                             adsdk::localizedDescription(error));
    if (observer)
        observer->adsBannerDidFail(adsdk::localizedDescription(error), 1);
    // The observer gets the SDK's message with code 1 before the container collapses.
    ads::collapseAdContainer(containerView, CollapseAxis::vertical);
}

void AdsBanner::bannerViewDidRecordImpression(adsdk::BannerView&) {
    foundation::consolePrint("bannerView bannerViewDidRecordImpression(_:)");
    // Set to true only here, once the SDK counts an impression.
    isPresenting = true;
}

void AdsBanner::bannerViewWillPresentScreen(adsdk::BannerView&) {
    foundation::consolePrint("bannerView bannerViewWillPresentScreen(_:)");
}

void AdsBanner::bannerViewWillDismissScreen(adsdk::BannerView&) {
    foundation::consolePrint("bannerView bannerViewWillDismissScreen(_:)");
    // Forwarded before the destination closes; the did-dismiss report follows separately.
    if (observer)
        observer->adsBannerWillDismissScreen();
}

void AdsBanner::bannerViewDidDismissScreen(adsdk::BannerView&) {
    foundation::consolePrint("bannerView bannerViewDidDismissScreen(_:)");
    if (observer)
        observer->adsBannerDidDismissScreen();
}
