//===- platform/adsdk/NativeAd.h - A native ad and its assets --------------===//
//
// A native ad hands its assets to the program, which lays them out in its own
// view (NativeAdView.h): headline, body, call to action, icon, star rating,
// store, price, advertiser and media content. Absent assets answer nothing.
// Its delegate (held weakly) hears when the ad records an impression or a
// click and when the ad's destination screen comes and goes; every call
// arrives on the main queue.
//
// Media content carries the main picture, its aspect ratio (width over height,
// 0 when unknown) and, for a video, a video controller whose delegate hears
// when playback ends. Playback starts when the media is first shown in a media
// view and lasts the creative's video length on the dispatch clock.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdCreative.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace adsdk {

class NativeAd;
class VideoController;

class NativeAdDelegate {
public:
    virtual ~NativeAdDelegate() = default;
    virtual void nativeAdDidRecordImpression(NativeAd&) {}
    virtual void nativeAdDidRecordClick(NativeAd&) {}
    virtual void nativeAdWillPresentScreen(NativeAd&) {}
    virtual void nativeAdWillDismissScreen(NativeAd&) {}
    virtual void nativeAdDidDismissScreen(NativeAd&) {}
};

class VideoControllerDelegate {
public:
    virtual ~VideoControllerDelegate() = default;
    virtual void videoControllerDidEndVideoPlayback(VideoController&) {}
};

class VideoController : public std::enable_shared_from_this<VideoController> {
public:
    explicit VideoController(double seconds) : m_seconds(seconds) {}
    void setDelegate(std::weak_ptr<VideoControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    std::shared_ptr<VideoControllerDelegate> delegate() const { return m_delegate.lock(); }
    // Plays once; later calls change nothing.
    void play();
    bool hasStarted() const { return m_started; }

private:
    double m_seconds;
    bool m_started = false;
    std::weak_ptr<VideoControllerDelegate> m_delegate;
};

class MediaContent {
public:
    MediaContent(graphics::ImagePtr mainImage, double aspectRatio, double videoSeconds);
    const graphics::ImagePtr& mainImage() const { return m_mainImage; }
    double aspectRatio() const { return m_aspectRatio; }
    bool hasVideoContent() const { return m_videoController != nullptr; }
    // Null without video.
    const std::shared_ptr<VideoController>& videoController() const { return m_videoController; }

private:
    graphics::ImagePtr m_mainImage;
    double m_aspectRatio;
    std::shared_ptr<VideoController> m_videoController;
};

struct NativeAdImage {
    graphics::ImagePtr image;
};

class NativeAd : public std::enable_shared_from_this<NativeAd> {
public:
    NativeAd(AdCreative creative, std::weak_ptr<ui::ViewController> rootViewController);

    const std::string& headline() const { return m_creative.headline; }
    const std::optional<std::string>& body() const { return m_creative.body; }
    const std::optional<std::string>& callToAction() const { return m_creative.callToAction; }
    std::optional<NativeAdImage> icon() const;
    std::optional<double> starRating() const { return m_creative.starRating; }
    const std::optional<std::string>& store() const { return m_creative.store; }
    const std::optional<std::string>& price() const { return m_creative.price; }
    const std::optional<std::string>& advertiser() const { return m_creative.advertiser; }
    const std::shared_ptr<MediaContent>& mediaContent() const { return m_mediaContent; }
    const std::string& destination() const { return m_creative.destination; }

    void setDelegate(std::weak_ptr<NativeAdDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<NativeAdDelegate> delegate() const { return m_delegate.lock(); }

    // Reported by the ad's view: the first impression only, every click.
    void recordImpression();
    void recordClick();
    bool hasRecordedImpression() const { return m_impressionRecorded; }
    int clickCount() const { return m_clicks; }

private:
    AdCreative m_creative;
    std::weak_ptr<ui::ViewController> m_rootViewController;
    std::shared_ptr<MediaContent> m_mediaContent;
    std::weak_ptr<NativeAdDelegate> m_delegate;
    bool m_impressionRecorded = false;
    int m_clicks = 0;
};

} // namespace adsdk
