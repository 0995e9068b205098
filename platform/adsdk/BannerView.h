//===- platform/adsdk/BannerView.h - A banner ad ----------------------------===//
//
// A banner view is made with an ad size and keeps it: its frame and intrinsic
// size are the size's width (the main screen's for a full-width size) and
// height. After `load` it asks the ad source for a banner of its ad unit and
// tells its delegate (held weakly) on the main queue whether one came; a
// received banner is drawn filling the view (cropped to it) with the "Ad"
// badge in its corner. The root view controller is where a click's
// destination is presented; it is held weakly.
//
// Once a banner is shown the view records an impression by the rule of
// ImpressionTracker.h, and a tap records a click and opens the destination,
// with the will-present, will-dismiss and did-dismiss calls around it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdCreative.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/ImpressionTracker.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace adsdk {

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerViewDidReceiveAd(const std::shared_ptr<BannerView>&) {}
    virtual void bannerViewDidFailToReceiveAdWithError(BannerView&, const AdError&) {}
    virtual void bannerViewDidRecordImpression(BannerView&) {}
    virtual void bannerViewWillPresentScreen(BannerView&) {}
    virtual void bannerViewWillDismissScreen(BannerView&) {}
    virtual void bannerViewDidDismissScreen(BannerView&) {}
};

class BannerView : public ui::View {
public:
    explicit BannerView(AdSize adSize);

    const AdSize& adSize() const { return m_adSize; }
    const std::string& adUnitID() const { return m_adUnitID; }
    void setAdUnitID(std::string identifier) { m_adUnitID = std::move(identifier); }
    std::shared_ptr<ui::ViewController> rootViewController() const {
        return m_rootViewController.lock();
    }
    void setRootViewController(const std::shared_ptr<ui::ViewController>& controller) {
        m_rootViewController = controller;
    }
    std::shared_ptr<BannerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    void load(const Request& request);

    // The banner on show, if any.
    const std::optional<AdCreative>& creative() const { return m_creative; }
    bool hasRecordedImpression() const { return m_impressionRecorded; }

    ui::Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    void show(AdCreative creative);
    void recordClick();

    AdSize m_adSize;
    std::string m_adUnitID;
    std::weak_ptr<ui::ViewController> m_rootViewController;
    std::weak_ptr<BannerViewDelegate> m_delegate;
    std::optional<AdCreative> m_creative;
    std::unique_ptr<ImpressionTracker> m_tracker;
    bool m_impressionRecorded = false;
    bool m_clickRecognizerAttached = false;
};

} // namespace adsdk
