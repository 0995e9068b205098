//===- ads/AdsBanner.h - A banner at the bottom of a screen's container -----===//
//
// Shows one banner at the bottom of a container view the screen owns (on the
// bottom of its safe area, centred, at the banner's own size). The banner's
// size is the full-width size of the container's height at creation. With the
// ads switch off, loading only hides the container. A received banner fades
// in over half a second, the container shown again; a failure collapses the
// container in one second (vertical scale 0.01, alpha 0, then hidden), which
// nothing undoes.
//
// Made with `make` (the SDK holds its delegate weakly, so the object lives in
// a shared pointer); main queue only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdsBannerObserver.h"
#include "platform/adsdk/BannerView.h"

#include <memory>

namespace ui {
class View;
class ViewController;
} // namespace ui

class AdsBanner final : public adsdk::BannerViewDelegate,
                        public std::enable_shared_from_this<AdsBanner> {
public:
    // The initialiser with the screen and its container.
    static std::shared_ptr<AdsBanner> make(std::shared_ptr<ui::ViewController> rootViewController,
                                           std::shared_ptr<ui::View> containerView);

    std::shared_ptr<adsdk::BannerView> bannerView;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ViewController> currentViewController;
    bool isPresenting = false;
    std::shared_ptr<AdsBannerObserver> observer;

    void loadAd();
    void handleReceivedBanner(const std::shared_ptr<adsdk::BannerView>& banner);

    // BannerViewDelegate
    void bannerViewDidReceiveAd(const std::shared_ptr<adsdk::BannerView>& banner) override;
    void bannerViewDidFailToReceiveAdWithError(adsdk::BannerView& banner,
                                               const adsdk::AdError& error) override;
    void bannerViewDidRecordImpression(adsdk::BannerView& banner) override;
    void bannerViewWillPresentScreen(adsdk::BannerView& banner) override;
    void bannerViewWillDismissScreen(adsdk::BannerView& banner) override;
    void bannerViewDidDismissScreen(adsdk::BannerView& banner) override;

    AdsBanner() = default;
};
