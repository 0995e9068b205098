//===- platform/photos/ImageManager.h - Pictures of assets, at a size -------===//
//
// The image manager turns an asset into a picture of the size a screen needs.
// It decodes at that size rather than at full size and then shrinking: a JPEG
// original is decoded with libjpeg's n/8 reduction to the smallest size that
// still covers the request, then drawn to the exact size ImageScaling.h gives
// (aspect fit: fits inside the target; aspect fill: covers it). The picture
// arrives upright, at scale 1.
//
// The answered picture is lazily backed (graphics/Image.h): having read the
// original's header and walked its data to the end (graphics/ImageHeader.h),
// which costs no decode, the manager keeps only the way back to it, and the
// pixels are decoded on demand, bounded by the process-wide
// DecodedBitmapCache. So a grid that holds a thousand answers holds their
// descriptions, and a view drawing one small decodes it small. Should the
// original be removed or replaced later, the picture has no pixels any more
// rather than someone else's.
//
// Asynchronous requests run on a global queue, so requests for different
// assets decode in parallel on all cores; their handlers run on the main queue.
// They run at the quality of service of the code that makes them
// (dispatch::currentQoS(); userInitiated from the main thread), so a thousand
// requests made from a background task wait behind work a screen needs now.
// A synchronous request does the work on the calling thread and calls the
// handler there before requestImage() returns.
//
// Every request is answered exactly once, with info naming its request ID. A
// missing or unreadable original, one that is not a picture, has a broken
// header or is cut short answers a null picture with info's error saying why.
// Damage deeper inside the compressed data, which only decoding finds, shows
// when the pixels are asked for: the answered picture then has none (a view
// draws it empty). A request cancelled before its handler ran answers a null
// picture with isCancelled set.
//
// The library keeps no edited versions and no pictures elsewhere than on this
// machine, so every delivery mode answers one final, full-quality picture, every
// version is the original, and network access is never needed.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageScaling.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace photos {

// Numbered as the phone platform numbers them.
enum class ImageRequestOptionsDeliveryMode {
    opportunistic = 0,
    highQualityFormat = 1,
    fastFormat = 2
};
enum class ImageRequestOptionsVersion { current = 0, unadjusted = 1, original = 2 };

struct ImageRequestOptions {
    ImageRequestOptionsDeliveryMode deliveryMode = ImageRequestOptionsDeliveryMode::opportunistic;
    ImageRequestOptionsVersion version = ImageRequestOptionsVersion::current;
    bool isSynchronous = false;
    bool isNetworkAccessAllowed = false;
};

using ImageRequestID = std::int32_t;
constexpr ImageRequestID invalidImageRequestID = 0;

struct ImageResultInfo {
    ImageRequestID requestID = invalidImageRequestID;
    bool isCancelled = false;
    bool isDegraded = false;
    bool isInCloud = false;
    std::optional<foundation::Error> error;
};

using ImageResultHandler = std::function<void(graphics::ImagePtr, const ImageResultInfo&)>;

class ImageManager : public std::enable_shared_from_this<ImageManager> {
public:
    static std::shared_ptr<ImageManager> defaultManager();

    ImageRequestID requestImage(const Asset& asset, graphics::Size targetSize,
                                ImageContentMode contentMode,
                                const std::optional<ImageRequestOptions>& options,
                                ImageResultHandler resultHandler);
    // Does nothing for a request already answered.
    void cancelImageRequest(ImageRequestID requestID);

private:
    bool isCancelled(ImageRequestID requestID);
    // Answers whether the request was still wanted, and forgets it.
    bool finish(ImageRequestID requestID);

    std::atomic<ImageRequestID> m_nextRequestID{1};
    std::mutex m_mutex;
    std::set<ImageRequestID> m_pending;
    std::set<ImageRequestID> m_cancelled;
};

} // namespace photos
