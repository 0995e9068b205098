/*
 * Binds a native ad to the view that shows it. Setting an ad replaces its impression tracker. A
 * single tap recognizer, attached once, records a click on whichever ad is current when the tap
 * lands.
 */
#include "platform/adsdk/NativeAdView.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"

namespace adsdk {

NativeAdView::NativeAdView(graphics::Rect frame) : ui::View(frame) {
}

void NativeAdView::setNativeAd(std::shared_ptr<NativeAd> ad) {
    m_nativeAd = std::move(ad);
    // The old tracker goes first so the previous ad cannot record an impression from this view.
    m_tracker.reset();
    // The recognizer reads m_nativeAd at tap time, so it is attached even before any ad is set;
    // taps with no ad do nothing.
    attachClickRecognizer();
    if (!m_nativeAd)
        return;
    // The tracker captures the ad weakly, so it does not keep a replaced ad alive.
    std::weak_ptr<NativeAd> weakAd = m_nativeAd;
    m_tracker = std::make_unique<ImpressionTracker>(foundation::strongSelf(this), [weakAd] {
        if (const auto ad = weakAd.lock())
            ad->recordImpression();
    });
}

void NativeAdView::attachClickRecognizer() {
    if (m_clickRecognizerAttached)
        return;
    m_clickRecognizerAttached = true;
    const auto weakSelf = foundation::weakSelf(this);
    addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
            const auto self = weakSelf.lock();
            if (self && self->m_nativeAd)
                self->m_nativeAd->recordClick();
        }));
}

} // namespace adsdk
