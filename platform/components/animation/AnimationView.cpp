/*
 * Plays a shared Lottie animation on the dispatch clock and draws the frame that belongs to the
 * clock's time. While playing, the shown frame is never stored: play records the start time and
 * start frame, and currentFrame derives the frame from the elapsed time, rate and speed. A
 * play-once run schedules an end block on the main queue. The block is matched to its play by the
 * m_plays counter, so stale blocks do nothing. Every end goes through finishPlay, which freezes
 * the frame, bumps the counter and runs the completion. Draw renders at the covered pixel size and
 * caches the bitmap in the mutable m_rendered.
 */
#include "platform/components/animation/AnimationView.h"

#include "platform/components/animation/LottieAnimation.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/views/ImageView.h"

#include <algorithm>
#include <cmath>

namespace components {

AnimationView::AnimationView(std::string_view name, LottieAnimationCache* cache) {
    setContentMode(ui::ContentMode::scaleAspectFit);
    auto loaded = LottieAnimation::named(name, cache);
    if (loaded) {
        m_animation = std::move(loaded).value();
        setBounds({{0, 0}, m_animation->size()});
    } else {
        m_loadError = loaded.error();
        foundation::consolePrint("Animation not loaded: " + loaded.error().message);
    }
}

AnimationView::AnimationView(std::shared_ptr<LottieAnimation> animation)
    : m_animation(std::move(animation)) {
    setContentMode(ui::ContentMode::scaleAspectFit);
    if (m_animation)
        setBounds({{0, 0}, m_animation->size()});
}

AnimationView::~AnimationView() = default;

// Changing speed mid-play restarts the clock from the frame shown now, at the old speed, so the
// picture does not jump. For example, at frame 30 switching from 1 to 2 continues from 30 at
// double rate.
void AnimationView::setAnimationSpeed(double speed) {
    if (m_playing) {
        m_startFrame = currentFrame();
        m_playStart = dispatch::now();
    }
    // Zero or negative speeds become 1, since play divides by the speed to time the end of a
    // single play.
    m_speed = speed > 0 ? speed : 1;
}

void AnimationView::play(Completion completion) {
    // An earlier play's completion runs with false before the new completion is stored.
    if (m_playing)
        finishPlay(false);
    m_completion = std::move(completion);
    // With no animation or no frames the new completion runs at once with false. The still frame
    // stays as it is, because nothing was playing.
    if (!m_animation || m_animation->frameCount() == 0) {
        finishPlay(false);
        return;
    }
    m_playing = true;
    m_playStart = dispatch::now();
    // A finished single play starts again from the beginning.
    m_startFrame = m_stillFrame >= m_animation->endFrame() ? 0 : m_stillFrame;
    // This play's number, captured by the end block below; any later play or end bumps m_plays and
    // disarms that block.
    const auto play = ++m_plays;
    if (m_loopMode == LottieLoopMode::playOnce) {
        // Time to the last frame, not past it. For example, 60 frames at 30 per second from frame
        // 0 at speed 1 gives 59 / 30, about 1.97 seconds.
        const double frames = m_animation->endFrame() - m_startFrame;
        const double seconds = frames / (m_animation->frameRate() * m_speed);
        // A weak reference, so a view destroyed before the delay passes is simply skipped.
        const auto weak = foundation::weakSelf(this);
        dispatch::mainQueue().asyncAfter(seconds, [weak, play] {
            const auto self = weak.lock();
            if (self && self->m_plays == play) {
                // Set before finishPlay, which keeps the still frame unchanged when finished is
                // true.
                self->m_stillFrame = self->m_animation->endFrame();
                self->finishPlay(true);
            }
        });
    }
}

void AnimationView::finishPlay(bool finished) {
    // An early end freezes the frame at the clock's time, so pause holds it and play resumes from
    // it.
    if (m_playing)
        m_stillFrame = finished ? m_stillFrame : currentFrame();
    m_playing = false;
    ++m_plays;
    // The completion is taken out and the member emptied before it runs, so a completion that
    // calls play installs its own completion without it being cleared afterwards.
    if (auto completion = std::move(m_completion)) {
        m_completion = {};
        completion(finished);
    }
}

void AnimationView::pause() {
    if (m_playing)
        finishPlay(false);
}

void AnimationView::stop() {
    if (m_playing)
        finishPlay(false);
    // Applied after finishPlay, which would otherwise store the frame reached.
    m_stillFrame = 0;
}

double AnimationView::currentFrame() const {
    if (!m_playing || !m_animation)
        return m_stillFrame;
    // Elapsed seconds times frames per second times speed. For example, 2 s at 30 fps and speed 1
    // from frame 10 gives frame 70.
    const double frames = (dispatch::now() - m_playStart) * m_animation->frameRate() * m_speed;
    const double frame = m_startFrame + frames;
    const double end = m_animation->endFrame();
    if (m_loopMode == LottieLoopMode::loop)
        return std::fmod(frame, static_cast<double>(m_animation->frameCount()));
    return std::min(frame, end);
}

void AnimationView::setCurrentFrame(double frame) {
    if (m_playing)
        finishPlay(false);
    // Clamped to 0..endFrame; without an animation the frame is 0.
    m_stillFrame = m_animation ? std::clamp(frame, 0.0, m_animation->endFrame()) : 0;
}

graphics::Size AnimationView::intrinsicContentSize() const {
    if (!m_animation)
        return {ui::noIntrinsicMetric, ui::noIntrinsicMetric};
    return m_animation->size();
}

void AnimationView::draw(graphics::GraphicsContext& context) const {
    if (!m_animation || m_animation->size().isEmpty())
        return;
    const auto rect = ui::rectForContentMode(contentMode(), m_animation->size(), bounds());
    // Render at the pixels the rectangle covers on the target.
    const auto toPixels = context.transform();
    // The context transform's linear part maps the rectangle's point size to target pixels. For
    // example, at scale 2 a 100 x 50 rectangle becomes 200 x 100 pixels; abs covers flipped axes.
    const double w = toPixels.a * rect.width() + toPixels.c * rect.height();
    const double h = toPixels.b * rect.width() + toPixels.d * rect.height();
    const int width = static_cast<int>(std::ceil(std::abs(w)));
    const int height = static_cast<int>(std::ceil(std::abs(h)));
    if (width <= 0 || height <= 0)
        return;
    // The rounded frame and the pixel size key the cached render. A null render is kept too, and
    // nothing is drawn until one of them changes.
    const long frame = std::lround(currentFrame());
    if (m_rendered.frame != frame || m_rendered.width != width || m_rendered.height != height) {
        m_rendered = {frame, width, height, m_animation->render(frame, width, height)};
    }
    if (!m_rendered.pixels)
        return;
    context.drawBitmap(*m_rendered.pixels, rect);
}

} // namespace components
