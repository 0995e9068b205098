/*
 * Brings a photo under the encoded-size limit on a user-initiated background queue and hands back
 * a pending object at once. The caller's `wait` blocks until `finish` has stored the result. If
 * encoding or decoding fails, the result is the original photo.
 */
#include "editors/PhotoWithinLimit.h"

#include "editors/ImageDataLimit.h"
#include "platform/dispatch/Queue.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"

namespace {

graphics::ImagePtr broughtWithinLimit(const graphics::ImagePtr& photo) {
    const auto png = graphics::encodePng(*photo);
    if (!png)
        return photo;
    graphics::DecodeOptions options;
    options.scale = 1.0;
    auto shrunk = graphics::decodeImage(editors::shrunkUnder6MB(png.value()), options);
    return shrunk ? shrunk.value() : photo;
}

} // namespace

std::shared_ptr<PhotoWithinLimit> PhotoWithinLimit::start(graphics::ImagePtr photo) {
    auto pending = std::make_shared<PhotoWithinLimit>();
    // Capturing `pending` keeps it alive until `finish` runs, even if the caller drops it.
    dispatch::globalQueue(dispatch::QoS::userInitiated).async([pending, photo = std::move(photo)] {
        pending->finish(broughtWithinLimit(photo));
    });
    return pending;
}

void PhotoWithinLimit::finish(graphics::ImagePtr photo) {
    {
        std::lock_guard lock(m_mutex);
        // `m_done` is set under the mutex so that `wait`'s predicate sees it.
        m_photo = std::move(photo);
        m_done = true;
    }
    m_finished.notify_all();
}

graphics::ImagePtr PhotoWithinLimit::wait() const {
    std::unique_lock lock(m_mutex);
    // The predicate returns at once if `finish` has already run, and it also absorbs spurious
    // wakeups.
    m_finished.wait(lock, [this] { return m_done; });
    return m_photo;
}
