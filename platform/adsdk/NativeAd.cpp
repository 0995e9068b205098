/*
 * Implements the native ad's recorded events and its media's simulated video. A video controller
 * ends playback one timer after play(). The ad records at most one impression and counts every
 * click. A click opens the destination, whose presentation callbacks reach the ad's delegate.
 */
#include "platform/adsdk/NativeAd.h"

#include "platform/adsdk/AdDestination.h"
#include "platform/dispatch/Queue.h"

namespace adsdk {

void VideoController::play() {
    if (m_started)
        return;
    m_started = true;
    // Playback is a single main-queue delay of the video length. The weak capture drops the
    // callback if the controller is gone.
    dispatch::mainQueue().asyncAfter(m_seconds, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        // The delegate is looked up when playback ends, so one set after play() still hears it.
        if (const auto delegate = self->delegate())
            delegate->videoControllerDidEndVideoPlayback(*self);
    });
}

MediaContent::MediaContent(graphics::ImagePtr mainImage, double aspectRatio, double videoSeconds)
    : m_mainImage(std::move(mainImage)), m_aspectRatio(aspectRatio),
      m_videoController(videoSeconds > 0 ? std::make_shared<VideoController>(videoSeconds)
                                         : nullptr) {
}

NativeAd::NativeAd(AdCreative creative, std::weak_ptr<ui::ViewController> rootViewController)
    : m_creative(std::move(creative)), m_rootViewController(std::move(rootViewController)),
      m_mediaContent(std::make_shared<MediaContent>(m_creative.media, m_creative.mediaAspectRatio,
                                                    m_creative.videoSeconds)) {
}

std::optional<NativeAdImage> NativeAd::icon() const {
    if (!m_creative.icon)
        return std::nullopt;
    return NativeAdImage{m_creative.icon};
}

void NativeAd::recordImpression() {
    if (m_impressionRecorded)
        return;
    m_impressionRecorded = true;
    if (const auto delegate = m_delegate.lock())
        delegate->nativeAdDidRecordImpression(*this);
}

void NativeAd::recordClick() {
    // Every click is counted and reported, unlike the impression.
    ++m_clicks;
    if (const auto delegate = m_delegate.lock())
        delegate->nativeAdDidRecordClick(*this);
    // Needs the ad to be owned by a shared_ptr. The callbacks hold the ad, so it stays alive while
    // its destination screen comes and goes.
    auto self = shared_from_this();
    openAdDestination(
        m_rootViewController.lock(), m_creative,
        [self] {
            if (const auto delegate = self->delegate())
                delegate->nativeAdWillPresentScreen(*self);
        },
        [self] {
            if (const auto delegate = self->delegate())
                delegate->nativeAdWillDismissScreen(*self);
        },
        [self] {
            if (const auto delegate = self->delegate())
                delegate->nativeAdDidDismissScreen(*self);
        });
}

} // namespace adsdk
