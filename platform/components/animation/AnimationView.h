//===- platform/components/animation/AnimationView.h - A view that plays an animation =//
//
// Shows a Lottie animation (LottieAnimation.h) placed by the view's content
// mode (aspect-fit unless set otherwise), and plays it on the dispatch clock:
// the renderer draws the frame that belongs to the clock's time, so a test
// that moves a manual clock sees the animation move with it.
//
//   auto icon = std::make_shared<AnimationView>("TuneAnimatedIcon");
//   icon->setLoopMode(LottieLoopMode::playOnce);
//   icon->play([](bool finished) { ... });
//
// Played once, the animation stops on its last frame and the completion runs
// (on the main queue, when the clock reaches the end) with true; `stop`, a new
// `play` or `setCurrentFrame` while it plays end it early with false. Looping,
// it starts over after the last frame until stopped. A view whose animation
// could not be loaded (`loadError`) draws nothing, and play completes at once
// with false.
//
// Each drawn frame is rendered by rlottie at the pixel size it covers and kept
// until the frame or the size changes. Main thread only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace components {

class LottieAnimation;
class LottieAnimationCache;

enum class LottieLoopMode { playOnce, loop };

class AnimationView : public ui::View {
public:
    using Completion = std::function<void(bool finished)>;

    // The animation "<name>.json" of the main bundle, through `cache` (the shared one
    // when null).
    explicit AnimationView(std::string_view name, LottieAnimationCache* cache = nullptr);
    explicit AnimationView(std::shared_ptr<LottieAnimation> animation);
    ~AnimationView() override;

    const std::shared_ptr<LottieAnimation>& animation() const { return m_animation; }
    const std::optional<foundation::Error>& loadError() const { return m_loadError; }

    LottieLoopMode loopMode() const { return m_loopMode; }
    void setLoopMode(LottieLoopMode mode) { m_loopMode = mode; }
    // Frames per second relative to the animation's own rate (1 is as made).
    double animationSpeed() const { return m_speed; }
    void setAnimationSpeed(double speed);

    void play(Completion completion = {});
    // Holds the current frame.
    void pause();
    // Back to the first frame.
    void stop();
    bool isAnimationPlaying() const { return m_playing; }

    // The frame shown now (at the clock's time while playing).
    double currentFrame() const;
    // Shows that frame; a running play ends (with false).
    void setCurrentFrame(double frame);

    graphics::Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    void finishPlay(bool finished);

    std::shared_ptr<LottieAnimation> m_animation;
    std::optional<foundation::Error> m_loadError;
    LottieLoopMode m_loopMode = LottieLoopMode::playOnce;
    double m_speed = 1;
    bool m_playing = false;
    double m_playStart = 0;
    double m_startFrame = 0;
    double m_stillFrame = 0;
    Completion m_completion;
    // Bumped by every play and every end of one, so a stale end-of-play block does nothing.
    unsigned long m_plays = 0;
    struct RenderedFrame {
        long frame = -1;
        int width = 0;
        int height = 0;
        std::shared_ptr<graphics::Bitmap> pixels;
    };
    mutable RenderedFrame m_rendered;
};

} // namespace components
