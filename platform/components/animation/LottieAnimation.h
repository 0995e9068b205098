//===- platform/components/animation/LottieAnimation.h - A vector animation ----------===//
//
// A Lottie animation (the JSON that After Effects' Bodymovin exports), parsed
// by rlottie: its frame rate, its frames (`startFrame` to `endFrame`), its size
// in points, and pictures of any frame at any pixel size.
//
// `named` reads "<name>.json" from the main bundle through the shared cache
// (LottieAnimationCache), so every view showing one animation shares one parse.
// A missing, unreadable or malformed file answers an error saying which.
//
// Rendering is synchronous and main-thread only (the views draw there).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rlottie {
class Animation;
}

namespace components {

class LottieAnimationCache;

class LottieAnimation {
public:
    // From the JSON text; `key` names it in messages.
    static foundation::Result<std::shared_ptr<LottieAnimation>> fromJSON(std::string json,
                                                                         std::string key);
    static foundation::Result<std::shared_ptr<LottieAnimation>>
    fromFile(const std::filesystem::path& path);
    // "<name>.json" of the main bundle, through `cache` (the shared one when null).
    static foundation::Result<std::shared_ptr<LottieAnimation>>
    named(std::string_view name, LottieAnimationCache* cache = nullptr);

    explicit LottieAnimation(std::unique_ptr<rlottie::Animation> animation);
    ~LottieAnimation();

    double frameRate() const { return m_frameRate; }
    double startFrame() const { return 0; }
    // The last frame, startFrame() + frame count - 1.
    double endFrame() const { return m_frames > 0 ? m_frames - 1 : 0; }
    std::size_t frameCount() const { return m_frames; }
    // Seconds from the first frame to the end of the last.
    double duration() const;
    graphics::Size size() const { return m_size; }

    // Frame `frame` (rounded, kept within the frames) drawn to fill `width` x `height`
    // pixels, premultiplied; null for an empty size.
    std::shared_ptr<graphics::Bitmap> render(double frame, int width, int height) const;

private:
    std::unique_ptr<rlottie::Animation> m_animation;
    double m_frameRate = 0;
    std::size_t m_frames = 0;
    graphics::Size m_size;
};

} // namespace components
