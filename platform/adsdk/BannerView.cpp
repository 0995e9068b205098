/*
 * A banner view that fetches one banner creative per load, shows it under an "Ad" badge and draws
 * its picture letterboxed. load passes the answer either to show or to the delegate's failure
 * call. show rebuilds the subviews and, once per view, attaches the tap recognizer and the
 * impression tracker. A tap goes to recordClick, which opens the destination page and reports its
 * three stages to the delegate.
 */
#include "platform/adsdk/BannerView.h"

#include "platform/adsdk/AdDestination.h"
#include "platform/adsdk/AdStyle.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace adsdk {

BannerView::BannerView(AdSize adSize)
    : ui::View(graphics::Rect::make(0, 0, adSizeWidth(adSize), adSize.height)), m_adSize(adSize) {
    setClipsToBounds(true);
}

// Recomputed on each call, so a full-width banner follows the current screen width.
ui::Size BannerView::intrinsicContentSize() const {
    return {adSizeWidth(m_adSize), m_adSize.height};
}

void BannerView::load(const Request&) {
    // A weak self lets the view be released before the answer arrives; a late answer is then
    // dropped.
    auto weak = foundation::weakSelf(this);
    fetchCreative(AdFormat::banner, m_adUnitID, adSizeWidth(m_adSize), m_adSize.height,
                  [weak](foundation::Result<AdCreative> creative) {
                      const auto self = weak.lock();
                      if (!self)
                          return;
                      if (!creative) {
                          if (const auto delegate = self->delegate())
                              delegate->bannerViewDidFailToReceiveAdWithError(*self,
                                                                              creative.error());
                          return;
                      }
                      // The creative is in place before the delegate is told about it.
                      self->show(std::move(creative).value());
                      if (const auto delegate = self->delegate())
                          delegate->bannerViewDidReceiveAd(self);
                  });
}

void BannerView::show(AdCreative creative) {
    m_creative = std::move(creative);
    // Iterates over a copy, because removing a subview changes the list being walked.
    for (const auto& subview : std::vector(subviews()))
        subview->removeFromSuperview();
    auto badge = style::makeAdBadge();
    badge->setFrame(graphics::Rect::make(4, 4, 22, 14));
    addSubview(badge);

    // Loading again replaces the creative but never adds a second recognizer.
    if (!m_clickRecognizerAttached) {
        m_clickRecognizerAttached = true;
        auto weak = foundation::weakSelf(this);
        addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
                if (const auto self = weak.lock())
                    self->recordClick();
            }));
    }
    // There is at most one tracker per view, and none is created once the impression is recorded.
    // Each banner view therefore reports one impression.
    if (!m_tracker && !m_impressionRecorded) {
        auto weak = foundation::weakSelf(this);
        m_tracker = std::make_unique<ImpressionTracker>(weak, [weak] {
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_impressionRecorded = true;
            if (const auto delegate = self->delegate())
                delegate->bannerViewDidRecordImpression(*self);
        });
    }
}

void BannerView::recordClick() {
    if (!m_creative)
        return;
    auto weak = foundation::weakSelf(this);
    // Each callback looks up the delegate when it runs, so a delegate set or cleared after the
    // click is respected. Nothing runs once the view is gone.
    auto tell = [weak](void (BannerViewDelegate::*call)(BannerView&)) {
        return [weak, call] {
            const auto self = weak.lock();
            if (!self)
                return;
            if (const auto delegate = self->delegate())
                ((*delegate).*call)(*self);
        };
    };
    openAdDestination(rootViewController(), *m_creative,
                      tell(&BannerViewDelegate::bannerViewWillPresentScreen),
                      tell(&BannerViewDelegate::bannerViewWillDismissScreen),
                      tell(&BannerViewDelegate::bannerViewDidDismissScreen));
}

void BannerView::draw(graphics::GraphicsContext& context) const {
    // A creative without a banner picture leaves the view blank.
    if (!m_creative || !m_creative->banner)
        return;
    // A creative whose shape differs from the slot's is shown whole, never cut:
    // fitted and centred on its own corner colour, as a letterboxed banner.
    const auto& picture = *m_creative->banner;
    if (const auto& pixels = picture.bitmap(); pixels && pixels->width() > 0) {
        // The first pixel is read as blue, green, red and alpha, with colour premultiplied, and
        // dividing by alpha recovers the colour. Bytes 16, 32, 64, 128 give alpha 0.502, red 0.5
        // and blue 0.125. A fully transparent corner fills nothing.
        const std::uint8_t* corner = pixels->row(0);
        const double alpha = corner[3] / 255.0;
        if (alpha > 0)
            context.fill(bounds(),
                         graphics::Color{corner[2] / 255.0 / alpha, corner[1] / 255.0 / alpha,
                                         corner[0] / 255.0 / alpha, alpha});
    }
    // The picture is fitted inside the bounds keeping its shape, so the corner colour fills the
    // unused bands.
    context.drawImage(
        picture, ui::rectForContentMode(ui::ContentMode::scaleAspectFit, picture.size(), bounds()));
}

} // namespace adsdk
