#include "platform/adsdk/NativeAdView.h"

#include "platform/ui/gestures/TapGestureRecognizer.h"

namespace adsdk {

NativeAdView::NativeAdView(graphics::Rect frame) : ui::View(frame) {
}

void NativeAdView::setNativeAd(std::shared_ptr<NativeAd> ad) {
    m_nativeAd = std::move(ad);
    m_tracker.reset();
    attachClickRecognizer();
    if (!m_nativeAd)
        return;
    std::weak_ptr<NativeAd> weakAd = m_nativeAd;
    m_tracker = std::make_unique<ImpressionTracker>(
        std::static_pointer_cast<ui::View>(shared_from_this()), [weakAd] {
            if (const auto ad = weakAd.lock())
                ad->recordImpression();
        });
}

void NativeAdView::attachClickRecognizer() {
    if (m_clickRecognizerAttached)
        return;
    m_clickRecognizerAttached = true;
    std::weak_ptr<ui::View> weakSelf = shared_from_this();
    addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
            const auto self = std::static_pointer_cast<NativeAdView>(weakSelf.lock());
            if (self && self->m_nativeAd)
                self->m_nativeAd->recordClick();
        }));
}

} // namespace adsdk
