//===- editors/PhotoWithinLimit.h - The photo a sketch save works from -----===//
//
// The sketch editor saves its look on the photo at full resolution within the
// size limit of editors/ImageDataLimit.h (the photo's PNG under 6 MiB; a larger
// photo is drawn smaller until it fits). Bringing a large photo within it takes
// seconds, so the work starts on a global queue as soon as the editor has its
// photo, once per photo, and a save waits for the answer off the main thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class PhotoWithinLimit {
public:
    // Starts bringing `photo` within the limit on a user-initiated global queue.
    static std::shared_ptr<PhotoWithinLimit> start(graphics::ImagePtr photo);

    // The photo within the limit, at scale 1; the photo itself when it cannot be
    // encoded or the shrunk form cannot be decoded. Blocks until the work is
    // done: never call it on the main thread.
    graphics::ImagePtr wait() const;

private:
    void finish(graphics::ImagePtr photo);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished;
    graphics::ImagePtr m_photo;
    bool m_done = false;
};
