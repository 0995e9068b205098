//===- ads/AdsNative.h - One native ad in a screen's container --------------===//
//
// Loads one native ad for a screen and shows it in a template (AdViewType.h)
// that fills the screen's container view. The template is made on the next
// turn of the main queue after creation, ahead of any answer. With the ads
// switch off, loading only hides the container; a failure collapses the
// container in a one-second animation (horizontal scale 0.01, alpha 0, then
// hidden) that nothing undoes. A new ad in the same container lies on top of
// the earlier templates, which stay.
//
// Made with `make` (the SDK holds its delegates weakly, so the object lives
// in a shared pointer); main queue only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdViewType.h"
#include "ads/AdsNativeObserver.h"
#include "platform/adsdk/AdLoader.h"
#include "platform/adsdk/NativeAd.h"
#include "platform/adsdk/NativeAdView.h"

#include <memory>
#include <optional>

namespace ui {
class LayoutConstraint;
class View;
class ViewController;
} // namespace ui

class AdsNative final : public adsdk::AdLoaderDelegate,
                        public adsdk::NativeAdDelegate,
                        public adsdk::VideoControllerDelegate,
                        public std::enable_shared_from_this<AdsNative> {
public:
    static std::shared_ptr<AdsNative> make(std::shared_ptr<ui::ViewController> rootViewController,
                                           std::shared_ptr<ui::View> containerView,
                                           AdViewType type);

    // Weak: the screen keeps its ad, and the ad must not keep the screen.
    std::weak_ptr<ui::ViewController> currentViewController;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<adsdk::AdLoader> adLoader;
    std::shared_ptr<ui::LayoutConstraint> heightConstraint;
    std::shared_ptr<adsdk::NativeAdView> nativeAdView;
    bool isPresenting = false;
    std::shared_ptr<AdsNativeObserver> observer;

    void loadAd();
    void fillNativeAdView(const std::shared_ptr<adsdk::NativeAd>& nativeAd);
    static graphics::ImagePtr starRatingImage(std::optional<double> rating);

    // AdLoaderDelegate
    void adLoaderDidReceiveNativeAd(adsdk::AdLoader& loader,
                                    const std::shared_ptr<adsdk::NativeAd>& nativeAd) override;
    void adLoaderDidFailToReceiveAdWithError(adsdk::AdLoader& loader,
                                             const adsdk::AdError& error) override;
    // NativeAdDelegate
    void nativeAdDidRecordImpression(adsdk::NativeAd& ad) override;
    void nativeAdDidRecordClick(adsdk::NativeAd& ad) override;
    void nativeAdWillPresentScreen(adsdk::NativeAd& ad) override;
    void nativeAdWillDismissScreen(adsdk::NativeAd& ad) override;
    void nativeAdDidDismissScreen(adsdk::NativeAd& ad) override;
    // VideoControllerDelegate
    void videoControllerDidEndVideoPlayback(adsdk::VideoController& controller) override;

    AdsNative() = default;
};
