/*
 * Loads Lottie animations and renders their frames through rlottie. named looks in the given or
 * shared cache first, then finds "<name>.json" in the main bundle. fromFile reads the file with a
 * size cap, and fromJSON parses the text. Only successful loads are stored in the cache. The
 * constructor reads the frame rate, frame count and size once, and render draws one frame
 * synchronously into a fresh bitmap.
 */
#include "platform/components/animation/LottieAnimation.h"

#include "platform/components/animation/LottieAnimationCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"

#include <algorithm>
#include <cmath>
#include <rlottie.h>

namespace components {

using foundation::Error;
using foundation::ErrorKind;

foundation::Result<std::shared_ptr<LottieAnimation>> LottieAnimation::fromJSON(std::string json,
                                                                               std::string key) {
    // Empty text is refused before parsing, with its own error kind.
    if (json.empty())
        return Error{ErrorKind::empty, "the animation \"" + key + "\" is empty"};
    // The last argument keeps rlottie's own cache out: ours decides what stays.
    auto animation = rlottie::Animation::loadFromData(std::move(json), key, "", false);
    // A parse failure and an animation with no frames are both reported as not a Lottie file, so
    // what fromJSON returns has at least one frame.
    if (!animation || animation->totalFrame() == 0)
        return Error{ErrorKind::corrupt, "the animation \"" + key + "\" is not a Lottie file"};
    return std::make_shared<LottieAnimation>(std::move(animation));
}

foundation::Result<std::shared_ptr<LottieAnimation>>
LottieAnimation::fromFile(const std::filesystem::path& path) {
    // Animations are bundle files of a few hundred kilobytes.
    constexpr std::size_t maximumBytes = 32u << 20;
    // Reads at most 32 MiB (32 << 20 = 33,554,432 bytes); any read failure is reported as not
    // found, carrying the reader's message.
    auto data = foundation::readFile(path, maximumBytes);
    if (!data)
        return Error{ErrorKind::notFound, "cannot read the animation: " + data.error().message};
    // The path's text becomes the key that names the animation in error messages.
    return fromJSON(std::string(data.value().asStringView()), path.string());
}

foundation::Result<std::shared_ptr<LottieAnimation>>
LottieAnimation::named(std::string_view name, LottieAnimationCache* cache) {
    auto& store = cache ? *cache : LottieAnimationCache::shared();
    // A cache hit answers without touching the bundle, and also moves the entry to the front of
    // the cache.
    if (auto kept = store.animation(name))
        return kept;
    const auto path = foundation::Bundle::main().path(name, "json");
    if (!path)
        return Error{ErrorKind::notFound,
                     "the bundle has no animation named \"" + std::string(name) + "\""};
    auto loaded = fromFile(*path);
    // Only successes are cached, so a missing or broken animation is looked up and read again on
    // every call.
    if (loaded)
        store.setAnimation(loaded.value(), std::string(name));
    return loaded;
}

LottieAnimation::LottieAnimation(std::unique_ptr<rlottie::Animation> animation)
    : m_animation(std::move(animation)) {
    // Read once so the accessors need not call into rlottie.
    m_frameRate = m_animation->frameRate();
    m_frames = m_animation->totalFrame();
    std::size_t width = 0, height = 0;
    m_animation->size(width, height);
    m_size = {static_cast<double>(width), static_cast<double>(height)};
}

LottieAnimation::~LottieAnimation() = default;

double LottieAnimation::duration() const {
    // A zero frame rate yields 0 rather than dividing by zero; 60 frames at 30 fps give 2 seconds.
    return m_frameRate > 0 ? static_cast<double>(m_frames) / m_frameRate : 0;
}

std::shared_ptr<graphics::Bitmap> LottieAnimation::render(double frame, int width,
                                                          int height) const {
    auto bitmap = graphics::Bitmap::makeUninitialized(width, height);
    // No bitmap, as for an empty size, means no render.
    if (!bitmap)
        return nullptr;
    // Rounded, then kept within 0..endFrame. With 60 frames, 61.6 becomes 62 and then 59; -3
    // becomes 0.
    const auto index =
        static_cast<std::size_t>(std::clamp(std::lround(frame), 0L, static_cast<long>(endFrame())));
    // rlottie writes premultiplied ARGB32, the layout of our bitmaps, and clears
    // the whole buffer first.
    rlottie::Surface surface(reinterpret_cast<std::uint32_t*>(bitmap->pixels()),
                             static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                             static_cast<std::size_t>(bitmap->stride()));
    // False asks rlottie not to keep the aspect ratio, so the frame fills the whole width x
    // height.
    m_animation->renderSync(index, surface, false);
    return bitmap;
}

} // namespace components
