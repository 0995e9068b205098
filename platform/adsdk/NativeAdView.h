//===- platform/adsdk/NativeAdView.h - The view a native ad is shown in -----===//
//
// The program lays a native ad's assets out in a NativeAdView of its own
// design (a nib) and tells the view which of its subviews shows which asset
// through the asset outlets. The outlets are held weakly: the view tree owns
// the views.
//
// Setting the native ad hands the view to the SDK: from then on the ad records
// its impression once the view has been on screen (ImpressionTracker.h) and a
// tap anywhere on the view, its call-to-action included, records a click and
// opens the ad's destination.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/ImpressionTracker.h"
#include "platform/adsdk/MediaView.h"
#include "platform/adsdk/NativeAd.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/views/View.h"

namespace adsdk {

class NativeAdView : public ui::View, public ui::OutletOwner {
public:
    explicit NativeAdView(graphics::Rect frame = {});

    std::shared_ptr<ui::View> headlineView() const { return m_headline.lock(); }
    void setHeadlineView(const std::shared_ptr<ui::View>& view) { m_headline = view; }
    std::shared_ptr<MediaView> mediaView() const { return m_media.lock(); }
    void setMediaView(const std::shared_ptr<MediaView>& view) { m_media = view; }
    std::shared_ptr<ui::View> bodyView() const { return m_body.lock(); }
    void setBodyView(const std::shared_ptr<ui::View>& view) { m_body = view; }
    std::shared_ptr<ui::View> callToActionView() const { return m_callToAction.lock(); }
    void setCallToActionView(const std::shared_ptr<ui::View>& view) { m_callToAction = view; }
    std::shared_ptr<ui::View> iconView() const { return m_icon.lock(); }
    void setIconView(const std::shared_ptr<ui::View>& view) { m_icon = view; }
    std::shared_ptr<ui::View> starRatingView() const { return m_starRating.lock(); }
    void setStarRatingView(const std::shared_ptr<ui::View>& view) { m_starRating = view; }
    std::shared_ptr<ui::View> storeView() const { return m_store.lock(); }
    void setStoreView(const std::shared_ptr<ui::View>& view) { m_store = view; }
    std::shared_ptr<ui::View> priceView() const { return m_price.lock(); }
    void setPriceView(const std::shared_ptr<ui::View>& view) { m_price = view; }
    std::shared_ptr<ui::View> advertiserView() const { return m_advertiser.lock(); }
    void setAdvertiserView(const std::shared_ptr<ui::View>& view) { m_advertiser = view; }

    const std::shared_ptr<NativeAd>& nativeAd() const { return m_nativeAd; }
    void setNativeAd(std::shared_ptr<NativeAd> ad);

private:
    void attachClickRecognizer();

    std::weak_ptr<ui::View> m_headline;
    std::weak_ptr<MediaView> m_media;
    std::weak_ptr<ui::View> m_body;
    std::weak_ptr<ui::View> m_callToAction;
    std::weak_ptr<ui::View> m_icon;
    std::weak_ptr<ui::View> m_starRating;
    std::weak_ptr<ui::View> m_store;
    std::weak_ptr<ui::View> m_price;
    std::weak_ptr<ui::View> m_advertiser;
    std::shared_ptr<NativeAd> m_nativeAd;
    std::unique_ptr<ImpressionTracker> m_tracker;
    bool m_clickRecognizerAttached = false;
};

} // namespace adsdk
