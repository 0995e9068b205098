//===- platform/adsdk/MediaView.h - Where a native ad's media shows ---------===//
//
// Shows the main picture of a native ad's media content, filling the view and
// cropped to it (the template sizes the view to the media's aspect ratio).
// Showing a video's media in a window starts its playback.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/NativeAd.h"
#include "platform/ui/views/View.h"

namespace adsdk {

class MediaView : public ui::View {
public:
    explicit MediaView(graphics::Rect frame = {});

    const std::shared_ptr<MediaContent>& mediaContent() const { return m_mediaContent; }
    void setMediaContent(std::shared_ptr<MediaContent> content);

    void draw(graphics::GraphicsContext& context) const override;
    void didMoveToWindow() override;

private:
    void startVideoWhenShown();

    std::shared_ptr<MediaContent> m_mediaContent;
    struct ScaledCopy {
        graphics::ImagePtr source;
        int width = 0;
        int height = 0;
        graphics::ImagePtr pixels;
    };
    mutable ScaledCopy m_scaled;
};

} // namespace adsdk
