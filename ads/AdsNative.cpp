/*
 * Loads one native ad into a screen's container and fills a template view with the ad's assets.
 * make() keeps the screen weakly and builds the template view on a later turn of the main queue.
 * loadAd() creates a new loader: on success the template is pinned into the container and filled,
 * and on failure the observer is told and the container collapses. This object is the weak
 * delegate of its loader, of each ad it shows and of any video in that ad.
 */
#include "ads/AdsNative.h"

#include "ads/AdUnitIdentifiers.h"
#include "ads/AdmodConfiguration.h"
#include "ads/AdsNativeHelper.h"
#include "ads/ContainerCollapse.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The same message is used for a missing screen and for a load failure, in both cases with code 0.
constexpr const char* failureMessage = "** AdsNative initialize Failed!";

// Gives a connected label its text (absent text empties it).
void setLabel(const std::shared_ptr<ui::View>& view, const std::optional<std::string>& text) {
    // A view that is not a label is left unchanged.
    if (const auto label = std::dynamic_pointer_cast<ui::Label>(view))
        label->setText(text.value_or(""));
}

void setHiddenWhenAbsent(const std::shared_ptr<ui::View>& view, bool absent) {
    // When no view is connected there is nothing to show or hide.
    if (view)
        view->setHidden(absent);
}

} // namespace

std::shared_ptr<AdsNative> AdsNative::make(std::shared_ptr<ui::ViewController> rootViewController,
                                           std::shared_ptr<ui::View> containerView,
                                           AdViewType type) {
    auto adsNative = std::make_shared<AdsNative>();
    adsNative->currentViewController = std::move(rootViewController);
    adsNative->containerView = std::move(containerView);
    std::weak_ptr<AdsNative> weak = adsNative;
    // The template view exists only after this block runs, so an ad that arrives earlier fills
    // nothing, and an object released before then builds no view.
    dispatch::mainQueue().async([weak, type] {
        if (const auto self = weak.lock())
            self->nativeAdView = AdsNativeHelper::makeNativeAdView(type);
    });
    return adsNative;
}

void AdsNative::loadAd() {
    if (!AdmodConfiguration::shared().allowShowAds()) {
        if (containerView)
            containerView->setHidden(true);
        return;
    }
    // The screen is held weakly; once it is gone the load is reported as failed and no request is
    // made.
    const auto screen = currentViewController.lock();
    if (!screen) {
        if (observer)
            observer->adsNativeDidFail(failureMessage, 0);
        return;
    }
    // Each load replaces the previous loader, and the request asks for the native type only, with
    // no options.
    adLoader = std::make_shared<adsdk::AdLoader>(
        nativeAdUnitIdentifier, screen,
        std::vector<adsdk::AdLoaderAdType>{adsdk::AdLoaderAdType::native},
        std::vector<adsdk::AdLoaderOptions>{});
    adLoader->setDelegate(weak_from_this());
    adLoader->load(adsdk::Request{});
}

void AdsNative::adLoaderDidReceiveNativeAd(adsdk::AdLoader&,
                                           const std::shared_ptr<adsdk::NativeAd>& nativeAd) {
    fillNativeAdView(nativeAd);
}

void AdsNative::fillNativeAdView(const std::shared_ptr<adsdk::NativeAd>& nativeAd) {
    // A missing template, container or ad leaves everything unchanged; otherwise the template
    // fills the container on every edge.
    if (!nativeAdView || !containerView || !nativeAd)
        return;
    containerView->addSubview(nativeAdView);
    nativeAdView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const std::map<std::string, std::shared_ptr<ui::View>> views{{"_nativeAdView", nativeAdView}};
    ui::LayoutConstraint::activate(
        ui::LayoutConstraint::constraintsWithVisualFormat("H:|[_nativeAdView]|", views));
    ui::LayoutConstraint::activate(
        ui::LayoutConstraint::constraintsWithVisualFormat("V:|[_nativeAdView]|", views));

    nativeAd->setDelegate(weak_from_this());
    // The previous ad's media height rule is switched off first, so rules from earlier ads never
    // pile up.
    if (heightConstraint)
        heightConstraint->setActive(false);

    const auto headline = nativeAdView->headlineView();
    setLabel(headline, nativeAd->headline());

    const auto mediaView = nativeAdView->mediaView();
    const auto& media = nativeAd->mediaContent();
    if (mediaView)
        mediaView->setMediaContent(media);
    // Only a video ad gets this object as its video delegate.
    if (media && media->hasVideoContent()) {
        media->videoController()->setDelegate(weak_from_this());
        foundation::consolePrint("Ad contains a video asset.");
    } else {
        foundation::consolePrint("Ad does not contain a video.");
    }
    // The height follows the width by the media's ratio: with a ratio of 16/9 and a width of 320
    // the media view is 180 high. Without a positive ratio no height rule is set.
    if (mediaView && media && media->aspectRatio() > 0) {
        heightConstraint = mediaView->heightAnchor().constraintEqualTo(mediaView->widthAnchor(),
                                                                       1 / media->aspectRatio());
        heightConstraint->setActive(true);
    }

    const auto body = nativeAdView->bodyView();
    setLabel(body, nativeAd->body());
    // Each optional asset is shown only when the ad has it, and its label text is emptied when it
    // is absent.
    setHiddenWhenAbsent(body, !nativeAd->body());

    const auto callToAction = nativeAdView->callToActionView();
    if (const auto button = std::dynamic_pointer_cast<ui::Button>(callToAction))
        button->setTitle(nativeAd->callToAction(), ui::normal);
    setHiddenWhenAbsent(callToAction, !nativeAd->callToAction());

    const auto icon = nativeAdView->iconView();
    if (const auto imageView = std::dynamic_pointer_cast<ui::ImageView>(icon))
        imageView->setImage(nativeAd->icon() ? nativeAd->icon()->image : nullptr);
    setHiddenWhenAbsent(icon, !nativeAd->icon());

    const auto stars = nativeAdView->starRatingView();
    if (const auto imageView = std::dynamic_pointer_cast<ui::ImageView>(stars))
        imageView->setImage(starRatingImage(nativeAd->starRating()));
    // Only a missing rating hides the view; a rating below 3.5 leaves it visible with no image.
    setHiddenWhenAbsent(stars, !nativeAd->starRating());

    const auto store = nativeAdView->storeView();
    setLabel(store, nativeAd->store());
    setHiddenWhenAbsent(store, !nativeAd->store());

    const auto price = nativeAdView->priceView();
    setLabel(price, nativeAd->price());
    setHiddenWhenAbsent(price, !nativeAd->price());

    const auto advertiser = nativeAdView->advertiserView();
    setLabel(advertiser, nativeAd->advertiser());
    setHiddenWhenAbsent(advertiser, !nativeAd->advertiser());

    // The button ignores touches, so the native ad view receives them.
    if (callToAction)
        callToAction->setUserInteractionEnabled(false);
    // Set last, after every asset view has been filled and shown or hidden.
    nativeAdView->setNativeAd(nativeAd);
}

graphics::ImagePtr AdsNative::starRatingImage(std::optional<double> rating) {
    if (!rating)
        return nullptr;
    // A rating falls to the next step down: 4.7 gives stars_4_5, 4.2 gives stars_4, and 3.4 gives
    // no image.
    const char* name = *rating >= 5     ? "stars_5"
                       : *rating >= 4.5 ? "stars_4_5"
                       : *rating >= 4   ? "stars_4"
                       : *rating >= 3.5 ? "stars_3_5"
                                        : nullptr;
    // The image is loaded at the main screen's scale.
    return name ? graphics::namedImage(name, ui::Screen::main().scale()) : nullptr;
}

void AdsNative::adLoaderDidFailToReceiveAdWithError(adsdk::AdLoader&, const adsdk::AdError&) {
    if (observer)
        observer->adsNativeDidFail(failureMessage, 0);
    // The SDK's error is not passed on, and the container collapses horizontally, where the banner
    // collapses vertically.
    ads::collapseAdContainer(containerView, CollapseAxis::horizontal);
}

void AdsNative::nativeAdDidRecordImpression(adsdk::NativeAd&) {
    foundation::consolePrint("** AdsNative nativeAdDidRecordImpression(_:) called");
    // Set to true only here, once the SDK counts an impression.
    isPresenting = true;
}

void AdsNative::nativeAdDidRecordClick(adsdk::NativeAd&) {
    foundation::consolePrint("** AdsNative nativeAdDidRecordClick(_:) called");
}

void AdsNative::nativeAdWillPresentScreen(adsdk::NativeAd&) {
    foundation::consolePrint("** AdsNative nativeAdWillPresentScreen(_:) called");
}

void AdsNative::nativeAdWillDismissScreen(adsdk::NativeAd&) {
    foundation::consolePrint("** AdsNative nativeAdWillDismissScreen(_:) called");
}

void AdsNative::nativeAdDidDismissScreen(adsdk::NativeAd&) {
    foundation::consolePrint("** AdsNative nativeAdDidDismissScreen(_:) called");
}

void AdsNative::videoControllerDidEndVideoPlayback(adsdk::VideoController&) {
    foundation::consolePrint("Video playback has ended.");
}
